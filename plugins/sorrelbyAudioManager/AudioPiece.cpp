/*
 * Plays one sound and keeps track of whether it should be sounding. Each playback begins in start,
 * which first drops the old one, and ends either in endSong, when the sound runs out, or in
 * dropPlayback, when it is cut off. isPlaying_ stays true through a pause while sc_ is empty, and
 * that difference tells unPause to resume.
 */
#include "plugins/sorrelbyAudioManager/AudioPiece.h"

#include <sstream>

#include "engine/Convert.h"
#include "engine/GameDocument.h"
#include "engine/Library.h"
#include "engine/complexcodes/HelperClass.h"
#include "plugins/sorrelbyAudioManager/Setup.h"
#include "runtime/core/Trace.h"
#include "runtime/sound/Sound.h"
#include "runtime/sound/SoundChannel.h"

namespace lumora::audio {

namespace {

std::string asXml(pugi::xml_node element) {
    std::ostringstream out;
    element.print(out, "", pugi::format_raw);
    return out.str();
}

}  // namespace

AudioPiece::AudioPiece(pugi::xml_node element) : VariableBase(element) {
    id = Convert::toInt(GameDocument::attr(element, "id"));
    type = kType;
    returnType = kType;
    complexCodeVariableIdentifier = std::string("^") + kType + "@";
    label = GameDocument::attr(element, "label");
    src = GameDocument::attr(element, "src");
    if (GameDocument::hasAttr(element, "channelName")) channelName = GameDocument::attr(element, "channelName");
    // A piece enters itself in the manager's lists, so the manager must already be among the
    // loaded plug-ins when pieces are made.
    if (Setup* manager = Setup::reference()) {
        manager->addChannelName(channelName);
        manager->audioPieces.push_back(this);
    }
}

AudioPiece::~AudioPiece() { dropPlayback(); }

bool AudioPiece::loadAudio() {
    if (loadedAudio_) return true;
    // With no bytes under this path, the lookup below uses a sound already stored there. A failure
    // is not remembered, so the next play tries again.
    if (auto bytes = Library::getByteArray(src)) {
        std::string error;
        if (auto sound = rt::Sound::fromBytes(*bytes, &error)) {
            Library::setSound(src, std::static_pointer_cast<void>(sound));
        } else {
            rt::Trace::trace("Audio " + std::to_string(id) + ": " + src + " does not decode: " + error);
            return false;
        }
    }
    // Sounds in the library under an audio path are put there by this plug-in, as rt::Sound.
    loadedAudio_ = std::static_pointer_cast<rt::Sound>(Library::getSound(src));
    return loadedAudio_ != nullptr;
}

void AudioPiece::play(bool once) {
    if (paused_) return;
    if (!loadAudio()) {
        const std::string text = "Audio is still null:" + asXml(node);
        HelperClass::reportMajorError("audio error", text);
        rt::Trace::trace("audio error: " + text);
        return;
    }
    once_ = once;
    start(0);
}

void AudioPiece::start(double fromMs) {
    dropPlayback();
    resumeAtMs_ = 0;
    sc_ = loadedAudio_->play(fromMs, 0, soundTransform);
    if (!sc_) {
        // Every playback slot of the output is taken: the piece stays silent and not playing.
        isPlaying_ = false;
        rt::Trace::trace("Audio " + std::to_string(id) + ": no free sound channel");
        return;
    }
    isPlaying_ = true;
    // The listener compares addresses, so a late completion from a replaced playback cannot end
    // the current one. It captures a plain pointer because a shared one would let the channel's
    // own listener keep the channel alive.
    rt::SoundChannel* mine = sc_.get();
    sc_->addEventListener(rt::Event::SOUND_COMPLETE, [this, mine](rt::Event&) {
        if (sc_.get() == mine) endSong();
    });
}

void AudioPiece::endSong() {
    sc_.reset();
    isPlaying_ = false;
    // once_ belongs to the playback that just ended, and play() sets it back to false for the
    // repeat.
    if (loop && !once_) play();
}

void AudioPiece::dropPlayback() {
    if (!sc_) return;
    // sc_ is emptied before stop, so a completion event raised during the stop no longer matches
    // in the listener and cannot restart a looping piece.
    auto playback = std::move(sc_);
    playback->stop();
}

void AudioPiece::stop() {
    dropPlayback();
    // Also while paused, so that unpausing does not bring a stopped piece back.
    isPlaying_ = false;
    resumeAtMs_ = 0;
}

void AudioPiece::pause() {
    paused_ = true;
    // A second pause finds no playback and returns here, leaving the stored place untouched.
    if (!sc_) return;
    resumeAtMs_ = sc_->position();
    dropPlayback();
}

void AudioPiece::unPause() {
    if (!paused_) return;
    paused_ = false;
    // The place is passed by value, so start can reset resumeAtMs_ first: a piece paused at 3200
    // ms goes on from 3200. once_ is untouched, so a single playback stays single.
    if (isPlaying_ && loadedAudio_) start(resumeAtMs_);
}

void AudioPiece::applySoundTransform() {
    if (sc_) sc_->setSoundTransform(soundTransform);
}

}  // namespace lumora::audio
