/*
 * Tracks one playback as a small state machine and works out its position from the mixer's clock
 * rather than asking the audio output. Stopping goes through the mixer, which calls back into
 * ended() to freeze the position.
 */
#include "runtime/sound/SoundChannel.h"

#include <algorithm>
#include <cmath>

#include "runtime/sound/SoundMixer.h"

namespace rt {

SoundChannel::SoundChannel(SoundMixer& mixer, std::shared_ptr<const AudioClip> clip, int voice, double startMs,
                           int loops, SoundTransform transform)
    : mixer_(&mixer),
      clip_(std::move(clip)),
      voice_(voice),
      startMs_(std::clamp(startMs, 0.0, clip_->lengthMs())),
      loops_(std::max(1, loops)),
      startedAt_(mixer.nowMs()),
      transform_(transform.normalized()),
      owner_(Owners::current()) {}

void SoundChannel::stop() {
    if (playing_ && mixer_) mixer_->stop(*this);
}

double SoundChannel::position() const {
    if (!playing_ || !mixer_) return endPosition_;
    const double span = clip_->lengthMs() - startMs_;
    if (span <= 0) return startMs_;
    const double elapsed = std::max(0.0, mixer_->nowMs() - startedAt_);
    // With a 1000 ms clip started at 200 and two loops, span is 800: 900 ms elapsed gives 300, and
    // from 1600 ms on the answer is 1000.
    if (elapsed >= span * loops_) return clip_->lengthMs();
    return startMs_ + std::fmod(elapsed, span);
}

void SoundChannel::setSoundTransform(const SoundTransform& transform) {
    transform_ = transform.normalized();
    if (playing_ && mixer_) mixer_->output().setVoiceTransform(voice_, transform_);
}

void SoundChannel::ended(bool completed) {
    if (!playing_) return;
    // Read before playing_ is cleared, since position() then returns endPosition_ itself.
    endPosition_ = completed ? clip_->lengthMs() : position();
    playing_ = false;
}

}  // namespace rt
