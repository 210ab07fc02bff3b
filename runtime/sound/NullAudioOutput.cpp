/*
 * Simulates playback with a fixed table of voices timed by the clock. startVoice takes the first
 * inactive slot and returns its index as the voice id. Nothing runs in the background: a voice
 * stays active, and its slot taken, until stopVoice ends it or voiceFinished is called after its
 * time has passed.
 */
#include "runtime/sound/NullAudioOutput.h"

#include <algorithm>

#include "runtime/sound/MixerDevice.h"

namespace rt {

NullAudioOutput::NullAudioOutput(const Clock& clock, int voices) : clock_(clock), voices_(std::max(1, voices)) {}

std::shared_ptr<const AudioClip> NullAudioOutput::decode(const Bytes& bytes, std::string& error) {
    if (!MixerDevice::open(true, error)) return nullptr;
    return MixerDevice::decode(bytes, error);
}

int NullAudioOutput::startVoice(const std::shared_ptr<const AudioClip>& clip, double startMs, int loops,
                                const SoundTransform& transform) {
    if (!clip) return -1;
    for (size_t i = 0; i < voices_.size(); ++i) {
        Voice& v = voices_[i];
        if (v.active) continue;
        const double start = std::clamp(startMs, 0.0, clip->lengthMs());
        v = Voice{clip, start, std::max(1, loops), transform.normalized(), clock_.nowMs(), 0, true};
        // A 1000 ms clip started at 400 with 3 loops lasts 1800 ms; a start at or past the end
        // gives 0, so the next voiceFinished call ends it.
        v.durationMs = (clip->lengthMs() - start) * v.loops;
        return static_cast<int>(i);
    }
    return -1;
}

void NullAudioOutput::stopVoice(int voice) {
    if (voice >= 0 && voice < static_cast<int>(voices_.size())) {
        // The times and transform stay readable through voice() until the slot is reused.
        voices_[voice].active = false;
        voices_[voice].clip.reset();
    }
}

void NullAudioOutput::setVoiceTransform(int voice, const SoundTransform& transform) {
    if (voice >= 0 && voice < static_cast<int>(voices_.size()) && voices_[voice].active)
        voices_[voice].transform = transform.normalized();
}

bool NullAudioOutput::voiceFinished(int voice) {
    // An id outside the table counts as finished, so a caller does not wait on it forever.
    if (voice < 0 || voice >= static_cast<int>(voices_.size())) return true;
    Voice& v = voices_[voice];
    if (!v.active) return true;
    if (clock_.nowMs() - v.startedAt < v.durationMs) return false;
    v.active = false;
    v.clip.reset();
    return true;
}

const NullAudioOutput::Voice* NullAudioOutput::voice(int id) const {
    if (id < 0 || id >= static_cast<int>(voices_.size())) return nullptr;
    return &voices_[id];
}

int NullAudioOutput::activeVoices() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

}  // namespace rt
