/*
 * Drives the test host as the counterpart of QVGameAPI and compares what passes between them. The
 * tests that need a live game first create the API and report the game ready, then bind the host
 * to the module's domain; from there the host's transcript records commands, messages and events
 * in order, and its state, log and command lists show the side effects.
 */
#include "runtime/modules/ApplicationDomain.h"
#include "tests/qvgameapi/ApiFixture.h"

namespace qvgameapi::testing {
namespace {

class TestHostTest : public ApiFixture {};

TEST_F(TestHostTest, DomainWithoutTheClassDoesNotBind) {
    rt::ApplicationDomain empty;
    EXPECT_FALSE(host.bind(empty));
    EXPECT_FALSE(host.bound());
    host.notifyGame("qvwGamePausing");  // nothing bound: nothing sent
    EXPECT_TRUE(host.transcript().empty());
}

TEST_F(TestHostTest, BackKeyFollowsTheGamesFlagAndTheMoreGamesScreen) {
    struct Case {
        bool gameHandles;
        bool moreGamesOpen;
        bool consumed;
        Lines expected;
    };
    const Case cases[] = {
        {false, false, false, {}},
        {true, false, true, {"message:qvUserPressedBackButton", "event:qvUserPressedBackButton"}},
        {true, true, true, {"message:qvwMoreGamesDismissed", "event:qvwMoreGamesDismissed"}},
        {false, true, true, {"message:qvwMoreGamesDismissed", "event:qvwMoreGamesDismissed"}},
    };
    createApi();
    gameReady();
    host.bind(module.domain());
    // One host serves all rows, so the screen must be closed again before the next row starts.
    // Clearing the transcript after opening the screen leaves just the lines caused by the key
    // press. With both flags true the open screen wins: it is dismissed, and the game gets no
    // qvUserPressedBackButton.
    for (const auto& c : cases) {
        game([&] { QVGameAPI::setGameHandlesBackButton(c.gameHandles); });
        if (c.moreGamesOpen) host.openMoreGames();
        host.clearTranscript();
        EXPECT_EQ(host.pressBackKey(), c.consumed);
        EXPECT_EQ(host.transcript(), c.expected);
        EXPECT_FALSE(host.moreGamesOpen());
    }
}

TEST_F(TestHostTest, MoreGamesReportsStatesAndMessages) {
    createApi();
    gameReady();
    host.bind(module.domain());
    host.clearTranscript();
    game([] { QVGameAPI::showMoreGames(); });
    host.closeMoreGames();
    EXPECT_EQ(host.transcript(),
              (Lines{"command:qvRequestShowMoreGames", "message:qvwMoreGamesShowing", "event:qvwMoreGamesShowing",
                     "message:qvwMoreGamesDismissed", "event:qvwMoreGamesDismissed"}));
    EXPECT_EQ(host.gameStates(), (Lines{"more_games", "main_menu"}));
}

TEST_F(TestHostTest, OldGameWithoutWrapperFieldStillBinds) {
    host.setSkipWrapperField(true);
    createApi();
    gameReady();
    ASSERT_TRUE(host.bind(module.domain()));
    EXPECT_EQ(host.logLines(), (Lines{"Outdated Client API used"}));
    // Without the wrapper field the query answers false and sends no command, so qvGameReady stays
    // the sole entry.
    EXPECT_FALSE(game([] { return QVGameAPI::isPackageInstalled("x"); }));
    EXPECT_EQ(host.commandNames(), (Lines{"qvGameReady"}));
}

}  // namespace
}  // namespace qvgameapi::testing
