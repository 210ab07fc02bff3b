#pragma once
#include <memory>
#include <vector>

#include "runtime/sound/AudioOutput.h"

struct Mix_Chunk;

namespace rt {

// Plays through the sound card with the mixer library: one mixer channel per voice. A start
// position is played from a view into the decoded samples; volumes above 1 play at full level.
class SdlAudioOutput final : public AudioOutput {
public:
    // None when the audio device cannot be opened (the error says why).
    static std::unique_ptr<SdlAudioOutput> open(std::string& error);
    ~SdlAudioOutput() override;

    std::shared_ptr<const AudioClip> decode(const Bytes& bytes, std::string& error) override;
    int startVoice(const std::shared_ptr<const AudioClip>& clip, double startMs, int loops,
                   const SoundTransform& transform) override;
    void stopVoice(int voice) override;
    void setVoiceTransform(int voice, const SoundTransform& transform) override;
    bool voiceFinished(int voice) override;
    const char* name() const override { return "sdl"; }

private:
    SdlAudioOutput() = default;
    struct Voice {
        std::shared_ptr<const AudioClip> clip;  // keeps the samples alive while they play
        Mix_Chunk* view = nullptr;              // the part played, from the start position on
    };
    void release(int voice);
    std::vector<Voice> voices_;
};

}  // namespace rt
