#pragma once
#include <memory>

#include "runtime/core/Owner.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/sound/AudioOutput.h"
#include "runtime/sound/SoundTransform.h"

namespace rt {

class SoundMixer;

// One playback of a sound. Sends Event::SOUND_COMPLETE, on the loop, when it has played to
// its end (all loops); stop() ends it without that event.
class SoundChannel : public EventDispatcher {
public:
    // Made by SoundMixer::play.
    SoundChannel(SoundMixer& mixer, std::shared_ptr<const AudioClip> clip, int voice, double startMs, int loops,
                 SoundTransform transform);

    void stop();
    bool playing() const { return playing_; }
    // Milliseconds into the sound where the playback is now; frozen once it has ended.
    double position() const;
    const SoundTransform& soundTransform() const { return transform_; }
    // Applies at once to the playing sound; the values are clamped to their ranges.
    void setSoundTransform(const SoundTransform& transform);
    OwnerId owner() const { return owner_; }

private:
    friend class SoundMixer;
    void ended(bool completed);

    SoundMixer* mixer_;
    std::shared_ptr<const AudioClip> clip_;
    int voice_;
    double startMs_;
    int loops_;
    double startedAt_;
    SoundTransform transform_;
    OwnerId owner_;
    bool playing_ = true;
    double endPosition_ = 0;
};

}  // namespace rt
