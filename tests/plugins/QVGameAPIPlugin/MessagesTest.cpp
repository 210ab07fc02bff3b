/*
 * Sends the wrapper's messages to the bridge and checks what reaches the audio, the scripts and
 * the host. Pausing and resuming go to the audio manager before the matching event is raised; the
 * back key goes to the scripts if they have the event and otherwise quits. The last tests quit
 * from inside a handler, while the bridge is still busy with the message. The shared log shows the
 * order on the script side, the transcript that on the host side.
 */
#include "tests/plugins/QVGameAPIPlugin/BridgeFixture.h"

#include "engine/Library.h"
#include "plugins/sorrelbyAudioManager/AudioPiece.h"
#include "plugins/sorrelbyAudioManager/Setup.h"
#include "tests/engine/events/ScriptFixture.h"

namespace lumora::bridge::testing {
namespace {

class MessagesTest : public BridgeFixture {
protected:
    // The audio manager with one piece, and an action that notes whether it is paused.
    audio::AudioPiece* addAudio() {
        const std::string list = R"(<xml><audios><audio id="1" label="Music" src="none.ogg"/></audios></xml>)";
        // The list must be in the library before the manager starts up, because the manager makes
        // its pieces from it; at(0) below relies on that.
        Library::setByteArray(audio::Setup::kDataFile, std::make_shared<rt::Bytes>(list.begin(), list.end()));
        auto* manager = PlayerPluginInterfacer::create<audio::Setup>();
        // Called by hand, since start() does this only for the bridge.
        manager->afterPreloader();
        audio::AudioPiece* piece = manager->audioPieces.at(0);
        // Reads the state at the moment the trigger runs, so the log shows whether the audio had
        // changed by then. It is added before startBound() loads the triggers that name it.
        plugin->actionFunctions["test-audio"] = Functions::create<lumora::testing::CallbackFunction>(
            "ACTION", "", [this, piece](VariableBase*, const auto&) {
                log.push_back(piece->paused() ? "audio paused" : "audio running");
                return true;
            });
        return piece;
    }
};

TEST_F(MessagesTest, PauseAndResumeReachTheAudioBeforeTheScripts) {
    addAudio();
    startBound(trigger(1, "sorrelbyQVGameAPI-unView", {"test-audio", "test-log, unView"}) +
               trigger(2, "sorrelbyQVGameAPI-reView", {"test-audio", "test-log, reView"}));
    host.notifyGame("qvwGamePausing");
    host.notifyGame("qvwGameResumed");
    // "audio paused" comes first because the piece is already paused when the handler starts; a
    // later pause would log "audio running" there.
    EXPECT_EQ(log, (Lines{"audio paused", "unView", "audio running", "reView"}));
}

// No manager exists here, so the audio step has nothing to act on and must not hold back the
// events.
TEST_F(MessagesTest, WithoutTheAudioManagerTheEventsAreStillRaised) {
    startBound(trigger(1, "sorrelbyQVGameAPI-unView", {"test-log, unView"}) +
               trigger(2, "sorrelbyQVGameAPI-reView", {"test-log, reView"}));
    host.notifyGame("qvwGamePausing");
    host.notifyGame("qvwGameResumed");
    EXPECT_EQ(log, (Lines{"unView", "reView"}));
}

TEST_F(MessagesTest, BackKeyGoesToTheScriptsWhenTheyHoldTheEventEvenIfItsConditionsFail) {
    startBound("<trigger id=\"1\"><event complexCode=\"event[sorrelbyQVGameAPI-backButtonPressed]\"/>"
               "<condition complexCode=\"condition[test-holds, no]\"/>"
               "<action complexCode=\"action[test-log, back]\"/></trigger>");
    EXPECT_TRUE(host.pressBackKey());
    // The condition ran and failed, so "back" is missing from the log. Having the event is what
    // counts: no quit request follows either.
    EXPECT_EQ(log, (Lines{"test no"}));
    EXPECT_EQ(host.transcript(), (Lines{"message:qvUserPressedBackButton"}));
    EXPECT_TRUE(module.running());
}

TEST_F(MessagesTest, BackKeyQuitsAGameWithoutABackButtonEvent) {
    // Some trigger is loaded, but none for the back key, so it is the missing event and not an
    // empty script that leads to the quit.
    startBound(trigger(1, "sorrelbyQVGameAPI-unView", {"test-log, unView"}));
    EXPECT_TRUE(host.pressBackKey());
    EXPECT_EQ(host.transcript(), (Lines{"message:qvUserPressedBackButton", "command:qvRequestQuitGame",
                                        "message:qvwGameQuitting", "shutdown"}));
    EXPECT_FALSE(module.running());
    EXPECT_FALSE(host.bound());
}

// Scripts that quit the game from inside the wrapper's message: the host disposes the API and
// stops the module while the bridge and the engine are still handling it.
TEST_F(MessagesTest, QuittingFromAHandlerDuringTheMessageWindsDownCleanly) {
    addAudio();
    // The first action stops the module, yet the rest of this trigger and the whole second one are
    // still to run.
    startBound(trigger(1, "sorrelbyQVGameAPI-unView", {"sorrelbyQVGameAPI-exitGame", "sorrelbyQVGameAPI-nextAd",
                                                       "test-log, after quit"}) +
               trigger(2, "sorrelbyQVGameAPI-unView", {"sorrelbyQVGameAPI-showAd", "test-log, second trigger"}));
    host.notifyGame("qvwGamePausing");
    // Nothing follows "shutdown": nextAd and showAd find no API to send through.
    EXPECT_EQ(host.transcript(), (Lines{"message:qvwGamePausing", "command:qvRequestQuitGame",
                                        "message:qvwGameQuitting", "shutdown"}));
    EXPECT_FALSE(module.running());
    // The trigger run goes on to its end after the quit.
    EXPECT_EQ(log, (Lines{"after quit", "second trigger"}));

    // Late messages and frames find nothing to run.
    host.notifyGame("qvwGameResumed");
    host.pressBackKey();
    loop.runFrame();
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(MessagesTest, ReadyHandlerThatQuitsEndsTheBindingCleanly) {
    // start() and bind() are called apart because the quit happens inside bind(), where the ready
    // event is raised.
    start(trigger(1, "sorrelbyQVGameAPI-onApiReady", {"sorrelbyQVGameAPI-exitGame", "test-log, ready"}));
    // The handshake itself still counts as done, although the module has stopped by the time
    // bind() returns.
    EXPECT_TRUE(host.bind(module.domain()));
    EXPECT_FALSE(module.running());
    EXPECT_FALSE(host.bound());
    EXPECT_EQ(log, (Lines{"ready"}));
}

}  // namespace
}  // namespace lumora::bridge::testing
