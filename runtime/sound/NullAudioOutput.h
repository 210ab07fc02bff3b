#pragma once
#include <vector>

#include "runtime/core/Clock.h"
#include "runtime/sound/AudioOutput.h"

namespace rt {

// An output that plays nothing but keeps time: a voice of a clip of length L started at S
// with n loops finishes after (L - S) * n ms of the clock. Sounds are still decoded, so a
// broken file fails here as it would on the sound card. Used when there is no audio device
// (tests, servers); it records what each voice would play so tests can look.
class NullAudioOutput final : public AudioOutput {
public:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        double startMs = 0;
        int loops = 1;
        SoundTransform transform;
        double startedAt = 0;
        double durationMs = 0;
        bool active = false;
    };

    explicit NullAudioOutput(const Clock& clock, int voices = 32);

    std::shared_ptr<const AudioClip> decode(const Bytes& bytes, std::string& error) override;
    int startVoice(const std::shared_ptr<const AudioClip>& clip, double startMs, int loops,
                   const SoundTransform& transform) override;
    void stopVoice(int voice) override;
    void setVoiceTransform(int voice, const SoundTransform& transform) override;
    bool voiceFinished(int voice) override;
    const char* name() const override { return "null"; }

    // The voice's state; none for an id that was never handed out.
    const Voice* voice(int id) const;
    int activeVoices() const;

private:
    const Clock& clock_;
    std::vector<Voice> voices_;
};

}  // namespace rt
