/*
 * Turns compressed bytes into a playable sound: fromBytes decodes through a mixer's output, and
 * play hands the shared clip to that same mixer.
 */
#include "runtime/sound/Sound.h"

#include "runtime/sound/SoundMixer.h"

namespace rt {

std::shared_ptr<Sound> Sound::fromBytes(const Bytes& bytes, std::string* error) {
    if (SoundMixer* mixer = SoundMixer::current()) return fromBytes(*mixer, bytes, error);
    if (error) *error = "No sound mixer";
    return nullptr;
}

std::shared_ptr<Sound> Sound::fromBytes(SoundMixer& mixer, const Bytes& bytes, std::string* error) {
    // The decoder needs a string to write to, while the caller's error may be null.
    std::string text;
    auto clip = mixer.output().decode(bytes, text);
    if (!clip) {
        if (error) *error = text;
        return nullptr;
    }
    return std::make_shared<Sound>(mixer, std::move(clip));
}

// The mixer is not owned, so it must outlive every call to play.
Sound::Sound(SoundMixer& mixer, std::shared_ptr<const AudioClip> clip) : mixer_(&mixer), clip_(std::move(clip)) {}

std::shared_ptr<SoundChannel> Sound::play(double startMs, int loops, const SoundTransform& transform) {
    return mixer_->play(clip_, startMs, loops, transform);
}

}  // namespace rt
