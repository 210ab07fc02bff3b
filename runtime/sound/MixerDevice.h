#pragma once
#include <memory>
#include <string>

#include "runtime/sound/AudioOutput.h"

struct Mix_Chunk;

namespace rt {

// A clip decoded by the mixer library: PCM samples in the opened device's format.
class MixerClip final : public AudioClip {
public:
    MixerClip(Mix_Chunk* chunk, double lengthMs);
    ~MixerClip() override;
    MixerClip(const MixerClip&) = delete;
    MixerClip& operator=(const MixerClip&) = delete;
    Mix_Chunk* chunk() const { return chunk_; }

private:
    Mix_Chunk* chunk_;
};

// The mixer library, opened once for the process. Decoding needs it open even when nothing
// is ever heard, so the null output opens it on the "dummy" audio driver.
class MixerDevice {
public:
    // Opens the mixer on the system's audio device (or on the dummy driver); true when it is
    // open, whichever driver opened it first. The failure text is set when it cannot open.
    static bool open(bool dummyDriver, std::string& error);
    // The driver the mixer runs on ("dummy", "pulseaudio", ...); empty when it is not open.
    static std::string driver();
    // Decodes with the open mixer.
    static std::shared_ptr<const MixerClip> decode(const Bytes& bytes, std::string& error);
};

}  // namespace rt
