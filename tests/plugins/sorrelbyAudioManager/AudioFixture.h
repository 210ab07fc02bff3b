/*
 * Runs the audio manager plug-in in tests with no sound device and no real time. The fixture
 * installs an event loop and a mixer as the current ones, files an audio list and a sound in the
 * Library, and then calls the plug-in's functions by key, as a trigger would. A test calls load()
 * before piece() or action(), since the pieces and functions come from the plug-in made there.
 * Time moves through advance(), so the end of a sound shows up in the frame run after the clock
 * has passed it.
 */
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/Library.h"
#include "engine/functions/Actions.h"
#include "engine/functions/Values.h"
#include "engine/pluginSystem/PlayerPluginInterfacer.h"
#include "engine/variables/Variables.h"
#include "plugins/sorrelbyAudioManager/AudioPiece.h"
#include "plugins/sorrelbyAudioManager/Setup.h"
#include "runtime/core/Clock.h"
#include "runtime/core/EventLoop.h"
#include "runtime/core/Trace.h"
#include "runtime/sound/NullAudioOutput.h"
#include "runtime/sound/SoundChannel.h"
#include "runtime/sound/SoundMixer.h"
#include "tests/engine/events/ScriptFixture.h"

namespace lumora::audio::testing {

inline std::shared_ptr<rt::Bytes> bytesOf(const std::string& text) {
    return std::make_shared<rt::Bytes>(text.begin(), text.end());
}

inline std::shared_ptr<rt::Bytes> readSound(const std::string& name) {
    std::ifstream in(std::string(WOB_TEST_SOUNDS_DIR) + "/" + name, std::ios::binary);
    return std::make_shared<rt::Bytes>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Three pieces as the shipped list has them (one sound, channel "default"), on the null
// output with a hand-stepped clock; the 500 ms test tone is the music.
class AudioFixture : public lumora::testing::ScriptFixture {
protected:
    static constexpr const char* kMusic = "plugins/sorrelbyAudioManager/music.ogg";
    static constexpr const char* kShippedList = R"(<xml><audios>
        <audio id="1" label="ItemClick" src="plugins/sorrelbyAudioManager/music.ogg" type="SORRELBYAUDIOMANAGER-AUDIO"/>
        <audio id="2" label="MenuClick" src="plugins/sorrelbyAudioManager/music.ogg" type="SORRELBYAUDIOMANAGER-AUDIO"/>
        <audio id="3" label="Music" src="plugins/sorrelbyAudioManager/music.ogg" type="SORRELBYAUDIOMANAGER-AUDIO"/>
      </audios></xml>)";

    // Members are built in declaration order, so clock must stay declared before loop, which is
    // bound to it here.
    AudioFixture() : loop(clock) {}

    void SetUp() override {
        ScriptFixture::SetUp();
        rt::EventLoop::setCurrent(&loop);
        auto out = std::make_unique<rt::NullAudioOutput>(clock, 8);
        // The raw pointer is taken before the move, because out is empty afterwards. It serves to
        // count voices and owns nothing.
        output = out.get();
        mixer = std::make_unique<rt::SoundMixer>(loop, std::move(out));
        rt::SoundMixer::setCurrent(mixer.get());
    }
    void TearDown() override {
        ScriptFixture::TearDown();  // pieces stop their playbacks before the mixer goes
        mixer.reset();
        rt::EventLoop::setCurrent(nullptr);
    }

    // Registers the list and the music, makes the plug-in and runs its initiation step.
    audio::Setup* load(const std::string& list = kShippedList, bool withMusic = true) {
        // An empty list files no data at all, which is how a test gets a run without a list. Both
        // entries must be in place before afterPreloader() builds the pieces.
        if (!list.empty()) Library::setByteArray(audio::Setup::kDataFile, bytesOf(list));
        if (withMusic) Library::setByteArray(kMusic, readSound("tone.ogg"));
        manager = PlayerPluginInterfacer::create<audio::Setup>();
        manager->afterPreloader();
        return manager;
    }

    // Counts from 0 in list order, so piece(2) is the shipped piece with id 3.
    AudioPiece* piece(size_t index) { return manager->audioPieces.at(index); }

    // Runs an action or value of the plug-in by key on literal or node arguments.
    bool action(const std::string& key, FunctionBase::Arguments args = {}, VariableBase* node = nullptr) {
        // Actions are searched first, then values, so one helper serves both kinds. An unknown key
        // fails the test and returns false instead of calling through null.
        FunctionBase* f = Actions::findActionFunction("sorrelbyAudioManager-" + key);
        if (!f) f = Values::findValueFunction("sorrelbyAudioManager-" + key);
        EXPECT_TRUE(f) << key;
        return f && f->execute(node, args);
    }
    VariableBase* text(const std::string& value) {
        auto* node = Variables::make<VariableBase>();
        node->currentValue = value;
        return node;
    }
    std::string channelVolume(const std::string& channel) {
        VariableBase* out = text("");
        // The value function writes its result into the node it runs on, as text such as "1.25".
        action("getChannelVolume", {text(channel)}, out);
        return out->currentValue;
    }

    // Runs one frame however large the step is, so a long stretch is better walked in small steps.
    void advance(double ms) {
        clock.advance(ms);
        loop.runFrame();
    }

    rt::TraceCapture trace;
    rt::ManualClock clock;
    rt::EventLoop loop;
    rt::NullAudioOutput* output = nullptr;
    std::unique_ptr<rt::SoundMixer> mixer;
    audio::Setup* manager = nullptr;
};

}  // namespace lumora::audio::testing
