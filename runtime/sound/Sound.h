#pragma once
#include <memory>
#include <string>

#include "runtime/sound/AudioOutput.h"
#include "runtime/sound/SoundChannel.h"
#include "runtime/sound/SoundTransform.h"

namespace rt {

class SoundMixer;

// A sound decoded once from compressed bytes (MP3, OGG, WAV), to be played any number of
// times, each playback on a channel of its own.
class Sound {
public:
    // None when the bytes do not decode or there is no mixer (the error says which).
    static std::shared_ptr<Sound> fromBytes(const Bytes& bytes, std::string* error = nullptr);
    static std::shared_ptr<Sound> fromBytes(SoundMixer& mixer, const Bytes& bytes, std::string* error = nullptr);

    Sound(SoundMixer& mixer, std::shared_ptr<const AudioClip> clip);

    double length() const { return clip_->lengthMs(); }

    // Plays from `startMs`, `loops` times (0 and 1 both play once); none when no channel is free.
    std::shared_ptr<SoundChannel> play(double startMs = 0, int loops = 0, const SoundTransform& transform = {});

private:
    SoundMixer* mixer_;
    std::shared_ptr<const AudioClip> clip_;
};

}  // namespace rt
