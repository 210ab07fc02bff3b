#include "runtime/sound/SdlAudioOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "runtime/sound/MixerDevice.h"

namespace rt {

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::open(std::string& error) {
    if (!MixerDevice::open(false, error)) return nullptr;
    auto out = std::unique_ptr<SdlAudioOutput>(new SdlAudioOutput());
    out->voices_.resize(static_cast<size_t>(Mix_AllocateChannels(-1)));
    return out;
}

SdlAudioOutput::~SdlAudioOutput() {
    for (size_t i = 0; i < voices_.size(); ++i) release(static_cast<int>(i));
}

std::shared_ptr<const AudioClip> SdlAudioOutput::decode(const Bytes& bytes, std::string& error) {
    return MixerDevice::decode(bytes, error);
}

int SdlAudioOutput::startVoice(const std::shared_ptr<const AudioClip>& clip, double startMs, int loops,
                               const SoundTransform& transform) {
    auto mixerClip = std::dynamic_pointer_cast<const MixerClip>(clip);
    if (!mixerClip) return -1;
    Mix_Chunk* whole = mixerClip->chunk();
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    const Uint32 frameBytes = static_cast<Uint32>(channels * (SDL_AUDIO_BITSIZE(format) / 8));
    const double startFrame = std::clamp(startMs, 0.0, clip->lengthMs()) * frequency / 1000.0;
    // A start at (or past) the end still plays the last frame, so the voice exists and ends at once.
    const Uint32 lastFrame = whole->alen >= frameBytes ? whole->alen - frameBytes : 0;
    const Uint32 offset = std::min(lastFrame, static_cast<Uint32>(startFrame) * frameBytes);
    // Only voices this output has released are reused, so a voice that ended in the mixer but
    // has not yet been reported finished keeps its id until it is.
    int channel = -1;
    for (size_t i = 0; i < voices_.size() && channel < 0; ++i)
        if (!voices_[i].view) channel = static_cast<int>(i);
    if (channel < 0) return -1;
    Mix_Chunk* view = Mix_QuickLoad_RAW(whole->abuf + offset, whole->alen - offset);
    if (!view) return -1;
    if (Mix_PlayChannel(channel, view, std::max(1, loops) - 1) != channel) {
        Mix_FreeChunk(view);
        return -1;
    }
    voices_[channel] = Voice{clip, view};
    setVoiceTransform(channel, transform);
    return channel;
}

void SdlAudioOutput::release(int voice) {
    Voice& v = voices_[voice];
    if (v.view) {
        Mix_HaltChannel(voice);
        Mix_FreeChunk(v.view);  // a view does not own its samples; this frees the view only
    }
    v = Voice{};
}

void SdlAudioOutput::stopVoice(int voice) {
    if (voice >= 0 && voice < static_cast<int>(voices_.size())) release(voice);
}

void SdlAudioOutput::setVoiceTransform(int voice, const SoundTransform& transform) {
    if (voice < 0 || voice >= static_cast<int>(voices_.size()) || !voices_[voice].view) return;
    const SoundTransform t = transform.normalized();
    Mix_Volume(voice, static_cast<int>(std::lround(std::min(1.0, t.volume) * MIX_MAX_VOLUME)));
    const auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0, 1 - t.pan)));
    const auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0, 1 + t.pan)));
    Mix_SetPanning(voice, left, right);
}

bool SdlAudioOutput::voiceFinished(int voice) {
    if (voice < 0 || voice >= static_cast<int>(voices_.size()) || !voices_[voice].view) return true;
    if (Mix_Playing(voice)) return false;
    release(voice);
    return true;
}

}  // namespace rt
