/*
 * Runs the bridge's actions by key and compares both their results and what the test host
 * received. Two tables cover the same keys before and after the handshake, when a guarded action
 * turns from a quiet failure into a call to the wrapper. The other tests follow argument passing,
 * a trigger run with failing actions, quitting and the one condition. The host's transcript gives
 * the order of commands, calls and messages.
 */
#include "tests/plugins/QVGameAPIPlugin/BridgeFixture.h"

#include <algorithm>

namespace lumora::bridge::testing {
namespace {

class ActionsTest : public BridgeFixture {};

// One row for either table. The table before the handshake leaves the last field empty and does
// not compare it.
struct ActionCase {
    const char* key;
    const char* argument;  // nullptr: no argument
    bool result;
    Lines sent;  // what reaches the host
};

// The result alone does not show that something was sent: exitGame and moreGames return true here
// although the host hears nothing.
TEST_F(ActionsTest, BeforeTheHandshakeOnlyUnguardedCallsGoOut) {
    start();
    const ActionCase cases[] = {
        {"exitGame", nullptr, true, {}},
        {"moreGames", nullptr, true, {}},
        {"showAd", nullptr, false, {}},
        {"hideAd", nullptr, false, {}},
        {"nextAd", nullptr, false, {}},
        {"openApp", "air.com.quorvane.other", false, {}},
        {"gameStateChange", "playing", false, {}},
        // Made anyway; no host is bound to hear them.
        {"morePocketChangeGames", nullptr, true, {}},
        {"showShopScreen", nullptr, true, {}},
        {"show3rdPartyAd", nullptr, true, {}},
    };
    for (const ActionCase& c : cases) {
        SCOPED_TRACE(c.key);
        FunctionBase::Arguments args;
        // A null argument leaves the list empty, which is a different case from passing an empty
        // text.
        if (c.argument) args.push_back(text(c.argument));
        EXPECT_EQ(run(c.key, args), c.result);
    }
    // Checked once after the loop, so it covers every row.
    EXPECT_TRUE(host.commands().empty());
    EXPECT_TRUE(host.calls().empty());
}

// The rows share one host, so their order matters: hideAd must follow showAd for the banner check
// at the end to hold.
TEST_F(ActionsTest, AfterTheHandshakeEachActionReachesTheWrapper) {
    startBound();
    const ActionCase cases[] = {
        {"moreGames", nullptr, true, {"command:qvRequestShowMoreGames", "message:qvwMoreGamesShowing"}},
        {"showAd", nullptr, true, {"command:qvShowAd"}},
        {"hideAd", nullptr, true, {"command:qvRemoveAd"}},
        {"nextAd", nullptr, true, {"command:qvShowNextAd"}},
        {"openApp", "air.com.quorvane.other", true, {"command:openAppPurchasePage"}},
        {"openApp", nullptr, false, {}},
        {"gameStateChange", "level_end", true, {"call:reportGameState"}},
        {"gameStateChange", nullptr, false, {}},
        {"morePocketChangeGames", nullptr, true, {"call:showMorePocketChangeGames", "message:qvwMoreGamesShowing"}},
        {"showShopScreen", nullptr, true, {"call:showShopScreen"}},
        {"show3rdPartyAd", nullptr, true, {"call:showAdvertisement"}},
    };
    for (const ActionCase& c : cases) {
        SCOPED_TRACE(c.key);
        // Leaves only this row's lines to compare. The recorded game states outlast it:
        // "level_end" is still found at the end, though later rows clear the transcript again.
        host.clearTranscript();
        FunctionBase::Arguments args;
        if (c.argument) args.push_back(text(c.argument));
        EXPECT_EQ(run(c.key, args), c.result);
        Lines sent;
        // Log commands are dropped so that logging does not affect the expected lines. Searching
        // backwards from position 0 matches only at the start of the line.
        for (const auto& line : host.transcript())
            if (line.rfind("command:qvLog", 0) != 0) sent.push_back(line);
        EXPECT_EQ(sent, c.sent);
    }
    EXPECT_EQ(host.banner(), (std::optional<std::pair<int, int>>{}));  // shown at 140,125, then removed
    // show3rdPartyAd ran once, without an argument, and so left exactly one empty location.
    EXPECT_EQ(host.adLocations(), (Lines{""}));
    EXPECT_NE(std::find(host.gameStates().begin(), host.gameStates().end(), "level_end"), host.gameStates().end());
}

TEST_F(ActionsTest, ArgumentsAreTheTextOfTheNodeTheyStandFor) {
    startBound();
    // A variable that setVariable pointed at another node passes that node's text.
    VariableBase* holder = text("ignored");
    // The node's own text stays "ignored"; the host must get "level_end", which shows that the
    // link is followed.
    holder->currentVariableBase = text("level_end");
    EXPECT_TRUE(run("gameStateChange", {holder}));
    // The text need not be one of the preset game states.
    EXPECT_TRUE(run("gameStateChange", {text("any text at all")}));
    EXPECT_EQ(host.gameStates(), (Lines{"level_end", "any text at all"}));

    run("openApp", {holder});
    ASSERT_FALSE(host.commands().empty());
    EXPECT_EQ(host.commands().back().command, "openAppPurchasePage");
    EXPECT_EQ(host.commands().back().args.at(0).toText(), "level_end");
}

// Both advert actions return false here, yet the log action after them and the second trigger must
// still run.
TEST_F(ActionsTest, ShowAdBeforeTheHandshakeDoesNotEndTheTriggerRun) {
    start(trigger(1, "gameLoaded", {"sorrelbyQVGameAPI-showAd", "sorrelbyQVGameAPI-hideAd", "test-log, after"}) +
          trigger(2, "gameLoaded", {"test-log, next trigger"}));
    // The event is raised in capitals and still finds the triggers written as "gameLoaded".
    game([] { Events::runEvent("GAMELOADED"); });
    EXPECT_EQ(log, (Lines{"after", "next trigger"}));
    EXPECT_TRUE(host.commands().empty());
}

TEST_F(ActionsTest, ExitGameQuitsOnceBound) {
    startBound();
    EXPECT_TRUE(run("exitGame"));
    // The whole chain happens inside run(): the request, the quitting message, then the shutdown
    // callback of the fixture, which stops the module.
    EXPECT_EQ(host.transcript(), (Lines{"command:qvRequestQuitGame", "message:qvwGameQuitting", "shutdown"}));
    EXPECT_FALSE(module.running());
    // After the quit the actions reach nothing and fail quietly.
    EXPECT_FALSE(run("nextAd"));
    EXPECT_TRUE(run("exitGame"));
}

// run() finds this key among the conditions, after the actions have none by that name. The answer
// is taken afresh each time, so it turns back to false on closing.
TEST_F(ActionsTest, MoreGamesConditionFollowsTheWrapperScreen) {
    startBound();
    EXPECT_FALSE(run("moreGamesOpen"));
    host.openMoreGames();
    EXPECT_TRUE(run("moreGamesOpen"));
    host.closeMoreGames();
    EXPECT_FALSE(run("moreGamesOpen"));
}

}  // namespace
}  // namespace lumora::bridge::testing
