#pragma once
#include <memory>
#include <set>
#include <vector>

#include "runtime/core/EventLoop.h"
#include "runtime/sound/AudioOutput.h"

namespace rt {

class SoundChannel;

// Runs the application's playbacks on one audio output: starts and stops them and, from a
// poller on the event loop, sends SOUND_COMPLETE for each one that played to its end. Keeps
// every playing channel alive until it ends, whether or not its caller holds on to it.
// Playbacks started by an owner stop when the owner is killed, without a completion event.
class SoundMixer {
public:
    SoundMixer(EventLoop& loop, std::unique_ptr<AudioOutput> output);
    ~SoundMixer();
    SoundMixer(const SoundMixer&) = delete;
    SoundMixer& operator=(const SoundMixer&) = delete;

    // The sound card when one opens, else the null output; the dummy audio driver counts as
    // no sound card, since nothing would be heard and its time is not the loop's.
    static std::unique_ptr<AudioOutput> defaultOutput(const Clock& clock);

    // The mixer Sound uses by default; set by whoever makes the application's loop.
    static SoundMixer* current();
    static void setCurrent(SoundMixer* mixer);

    AudioOutput& output() const { return *output_; }
    EventLoop& loop() const { return loop_; }
    double nowMs() const { return loop_.nowMs(); }

    // Starts a playback; none when the output has no free voice.
    std::shared_ptr<SoundChannel> play(const std::shared_ptr<const AudioClip>& clip, double startMs, int loops,
                                       const SoundTransform& transform);
    void stopAll();
    size_t playingCount() const { return playing_.size(); }

private:
    friend class SoundChannel;
    void stop(SoundChannel& channel);
    void pump();
    void stopOwner(OwnerId owner);
    void watch(OwnerId owner);

    EventLoop& loop_;
    std::unique_ptr<AudioOutput> output_;
    std::vector<std::shared_ptr<SoundChannel>> playing_;
    std::set<OwnerId> watched_;
    std::shared_ptr<SoundMixer*> self_;  // lets owner hooks find out that the mixer is gone
    EventLoop::Id poller_ = 0;
};

}  // namespace rt
