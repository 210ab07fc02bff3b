/*
 * Opens the SDL mixer for the process and decodes sound bytes into clips that know their length.
 * One open flag is shared by all callers: once open has succeeded, later calls return true
 * whichever driver they ask for. decode needs that flag set and otherwise returns null with an
 * error.
 */
#include "runtime/sound/MixerDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace rt {

namespace {
constexpr int kVoices = 32;

bool& isOpen() {
    static bool open = false;
    return open;
}
}  // namespace

MixerClip::MixerClip(Mix_Chunk* chunk, double lengthMs) : AudioClip(lengthMs), chunk_(chunk) {}
// The clip owns its chunk, so a view into the samples is valid only while the clip lives.
MixerClip::~MixerClip() {
    if (chunk_) Mix_FreeChunk(chunk_);
}

bool MixerDevice::open(bool dummyDriver, std::string& error) {
    if (isOpen()) return true;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        // The override priority beats a driver chosen in the environment; resetting the hint after
        // the attempt keeps it from affecting later audio starts.
        if (dummyDriver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        const int rc = SDL_InitSubSystem(SDL_INIT_AUDIO);
        if (dummyDriver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (rc != 0) {
            error = std::string("Cannot start audio: ") + SDL_GetError();
            return false;
        }
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        error = std::string("Cannot open the audio device: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kVoices);
    isOpen() = true;
    return true;
}

std::string MixerDevice::driver() {
    if (!isOpen()) return {};
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "";
}

std::shared_ptr<const MixerClip> MixerDevice::decode(const Bytes& bytes, std::string& error) {
    if (!isOpen()) {
        error = "Audio is not open";
        return nullptr;
    }
    if (bytes.empty()) {
        error = "No sound data";
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
        error = std::string("Sound data does not decode: ") + Mix_GetError();
        return nullptr;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    // At 44100 Hz with 2 channels of 16 bits this is 176.4 bytes per ms, so a chunk of 352800
    // bytes lasts 2000 ms.
    const double bytesPerMs = frequency * channels * (SDL_AUDIO_BITSIZE(format) / 8) / 1000.0;
    const double lengthMs = bytesPerMs > 0 ? chunk->alen / bytesPerMs : 0;
    return std::make_shared<MixerClip>(chunk, lengthMs);
}

}  // namespace rt
