/*
 * Owns the list of playing channels and keeps it in step with the voices of the audio output. A
 * playback enters the list in play() and leaves it through stop(), or through pump() once its
 * voice reports that it has finished; both call ended() on the channel. Owner hooks reach the
 * mixer through a shared pointer cell that the destructor clears, so they may outlive it.
 */
#include "runtime/sound/SoundMixer.h"

#include <algorithm>

#include "runtime/core/Trace.h"
#include "runtime/sound/MixerDevice.h"
#include "runtime/sound/NullAudioOutput.h"
#include "runtime/sound/SdlAudioOutput.h"
#include "runtime/sound/SoundChannel.h"

namespace rt {

namespace {
SoundMixer* g_current = nullptr;
}

SoundMixer::SoundMixer(EventLoop& loop, std::unique_ptr<AudioOutput> output)
    : loop_(loop), output_(std::move(output)), self_(std::make_shared<SoundMixer*>(this)) {
    // The poller is registered under the system owner, not under whichever owner happens to be
    // current when the mixer is made.
    OwnerScope scope(kSystemOwner);
    poller_ = loop_.addPoller([this] { pump(); });
}

SoundMixer::~SoundMixer() {
    *self_ = nullptr;
    loop_.removePoller(poller_);
    for (auto& channel : playing_) {
        output_->stopVoice(channel->voice_);
        // ended() reads the mixer's clock for the final position, so mixer_ is cleared after it. A
        // channel that a caller still holds then answers from its frozen position.
        channel->ended(false);
        channel->mixer_ = nullptr;
    }
    if (g_current == this) g_current = nullptr;
}

std::unique_ptr<AudioOutput> SoundMixer::defaultOutput(const Clock& clock) {
    std::string error;
    auto sdl = SdlAudioOutput::open(error);
    // An opened dummy driver falls through to the null output without a trace line, as error text
    // exists just for a failed open.
    if (sdl && MixerDevice::driver() != "dummy") return sdl;
    if (!sdl) Trace::debug("Sound: " + error + "; playing silently");
    return std::make_unique<NullAudioOutput>(clock);
}

SoundMixer* SoundMixer::current() { return g_current; }
void SoundMixer::setCurrent(SoundMixer* mixer) { g_current = mixer; }

std::shared_ptr<SoundChannel> SoundMixer::play(const std::shared_ptr<const AudioClip>& clip, double startMs, int loops,
                                               const SoundTransform& transform) {
    const OwnerId owner = Owners::current();
    // A dead owner gets no playback: its kill hook has had its turn, so nothing would stop the
    // sound later.
    if (!clip || !Owners::alive(owner)) return nullptr;
    const SoundTransform t = transform.normalized();
    const int voice = output_->startVoice(clip, startMs, loops, t);
    if (voice < 0) return nullptr;
    auto channel = std::make_shared<SoundChannel>(*this, clip, voice, startMs, loops, t);
    playing_.push_back(channel);
    watch(owner);
    return channel;
}

void SoundMixer::stop(SoundChannel& channel) {
    auto it = std::find_if(playing_.begin(), playing_.end(), [&](const auto& c) { return c.get() == &channel; });
    if (it == playing_.end()) return;
    auto keep = *it;  // the channel may be held by nothing else
    playing_.erase(it);
    output_->stopVoice(keep->voice_);
    keep->ended(false);
}

void SoundMixer::stopAll() {
    // Works on a copy because stop() erases from playing_ while the loop runs.
    auto channels = playing_;
    for (auto& c : channels) stop(*c);
}

void SoundMixer::pump() {
    // Finished channels are moved out before any event is sent: a listener may call play() or
    // stop(), which change playing_ and would invalidate the iterator. The vector also keeps them
    // alive during dispatch.
    std::vector<std::shared_ptr<SoundChannel>> finished;
    for (auto it = playing_.begin(); it != playing_.end();) {
        if (output_->voiceFinished((*it)->voice_)) {
            finished.push_back(*it);
            it = playing_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& channel : finished) {
        channel->ended(true);
        // Checked for each channel in turn, since a listener called earlier in this loop may have
        // killed the owner. The listeners run under the channel's owner, so sounds they start
        // belong to it too.
        if (!Owners::alive(channel->owner())) continue;
        OwnerScope scope(channel->owner());
        Event event(Event::SOUND_COMPLETE);
        channel->dispatchEvent(event);
    }
}

void SoundMixer::stopOwner(OwnerId owner) {
    std::vector<std::shared_ptr<SoundChannel>> channels;
    for (auto& c : playing_)
        if (c->owner() == owner) channels.push_back(c);
    for (auto& c : channels) stop(*c);
    watched_.erase(owner);
}

void SoundMixer::watch(OwnerId owner) {
    // One hook per owner is enough, because stopOwner() finds all of its channels; the set insert
    // fails for an owner already watched.
    if (owner == kSystemOwner || !watched_.insert(owner).second) return;
    std::weak_ptr<SoundMixer*> weak = self_;
    Owners::onKill(owner, [weak, owner] {
        if (auto self = weak.lock(); self && *self) (*self)->stopOwner(owner);
    });
}

}  // namespace rt
