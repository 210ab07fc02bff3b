#pragma once
#include <memory>
#include <string>

#include "runtime/dynamic/Value.h"
#include "runtime/sound/SoundTransform.h"

namespace rt {

// A sound decoded into the output's sample format, ready to play any number of times.
class AudioClip {
public:
    virtual ~AudioClip() = default;
    double lengthMs() const { return lengthMs_; }

protected:
    explicit AudioClip(double lengthMs) : lengthMs_(lengthMs) {}

private:
    double lengthMs_;
};

// Where sound goes: the sound card, or nowhere (NullAudioOutput). Voices are the output's
// playback slots; a voice id is valid from startVoice until it has finished or been stopped.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // Decodes compressed bytes (MP3, OGG, WAV); none with `error` filled in when they do not decode.
    virtual std::shared_ptr<const AudioClip> decode(const Bytes& bytes, std::string& error) = 0;
    // Starts `clip` at `startMs`, playing `loops` times (0 and 1 both mean once); -1 when no
    // voice is free.
    virtual int startVoice(const std::shared_ptr<const AudioClip>& clip, double startMs, int loops,
                           const SoundTransform& transform) = 0;
    virtual void stopVoice(int voice) = 0;
    virtual void setVoiceTransform(int voice, const SoundTransform& transform) = 0;
    // Whether the voice has played to its end (checked once a frame).
    virtual bool voiceFinished(int voice) = 0;
    // A name for logs: "sdl" or "null".
    virtual const char* name() const = 0;
};

}  // namespace rt
