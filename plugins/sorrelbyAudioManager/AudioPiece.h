#pragma once
#include <memory>
#include <pugixml.hpp>
#include <string>

#include "engine/variables/VariableBase.h"
#include "runtime/sound/SoundTransform.h"

namespace rt {
class Sound;
class SoundChannel;
}  // namespace rt

namespace lumora::audio {

// One listed sound as an engine node that scripts name by type and id. A piece has at most
// one playback at a time; it loops unless played once, and pausing keeps its place so that
// unpausing goes on from there.
class AudioPiece : public VariableBase {
public:
    static constexpr const char* kType = "SORRELBYAUDIOMANAGER_AUDIO";

    explicit AudioPiece(pugi::xml_node element);
    ~AudioPiece() override;

    std::string src;
    std::string channelName = "default";
    bool loop = true;
    rt::SoundTransform soundTransform;

    // Starts the whole sound from its beginning, replacing any playback; does nothing while
    // paused. With `once` this playback does not repeat, whatever `loop` says.
    void play(bool once = false);
    void stop();
    void pause();
    void unPause();
    // Gives the current playback, if any, the piece's sound settings at once.
    void applySoundTransform();

    bool isPlaying() const { return isPlaying_; }
    bool paused() const { return paused_; }
    const std::shared_ptr<rt::SoundChannel>& playback() const { return sc_; }

private:
    // Takes the sound from the library, decoding compressed bytes there once per path.
    bool loadAudio();
    void start(double fromMs);
    void endSong();
    void dropPlayback();

    bool isPlaying_ = false;
    bool paused_ = false;
    bool once_ = false;        // the playback under way does not repeat
    double resumeAtMs_ = 0;    // where a paused playback goes on
    std::shared_ptr<rt::Sound> loadedAudio_;
    std::shared_ptr<rt::SoundChannel> sc_;
};

}  // namespace lumora::audio
