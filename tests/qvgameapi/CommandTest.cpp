/*
 * Checks the game calls that reach the wrapper as commands, through the callback that the bind
 * hands over, and not as members of the wrapper object. One table drives three tests: with the
 * handshake done the command must arrive with game id and arguments, without a bind it must fail
 * as not ready, and without an instance as not initialized. Further tests cover refused stat
 * types, an answer that arrives inside the call, and a bind without gameReady.
 */
#include <functional>

#include "qvgameapi/QVGameAPIErrors.h"
#include "tests/qvgameapi/ApiFixture.h"

namespace qvgameapi::testing {
namespace {

struct CommandCase {
    const char* name;
    std::function<void()> send;  // runs as the game's code
    const char* command;
    // In the notation of describe(), so the kind counts as well as the value: setFrameRate(24)
    // must send the real r:24, while a stat value of 5 must stay the integer i:5.
    const char* args;
};

// The submitStat rows show the defaults: with only a name and a value, true and 'max' are added to
// the command.
const CommandCase kCommands[] = {
    {"showMoreGames", [] { QVGameAPI::showMoreGames(); }, "qvRequestShowMoreGames", ""},
    {"requestPause", [] { QVGameAPI::requestPause(); }, "qvRequestPauseGame", ""},
    {"requestResume", [] { QVGameAPI::requestResume(); }, "qvRequestResumeGame", ""},
    {"requestQuit", [] { QVGameAPI::requestQuit(); }, "qvRequestQuitGame", ""},
    {"changeProfile", [] { QVGameAPI::changeProfile(); }, "qvChangeProfile", ""},
    {"showNextAd", [] { QVGameAPI::showNextAd(); }, "qvShowNextAd", ""},
    {"removeAd", [] { QVGameAPI::removeAd(); }, "qvRemoveAd", ""},
    {"log", [] { QVGameAPI::log("hello"); }, "qvLog", "'hello'"},
    {"customCommand", [] { QVGameAPI::customCommand("show3rdpartyad"); }, "customCommand", "'show3rdpartyad'"},
    {"setFrameRate", [] { QVGameAPI::setFrameRate(24); }, "qvSetFrameRate", "r:24"},
    {"setStageQuality", [] { QVGameAPI::setStageQuality("low"); }, "qvSetStageQuality", "'low'"},
    {"showAd", [] { QVGameAPI::showAd(140, 125.5); }, "qvShowAd", "r:140,r:125.5"},
    {"openAppPurchasePage", [] { QVGameAPI::openAppPurchasePage("com.x.y"); }, "openAppPurchasePage", "'com.x.y'"},
    {"submitStatDefaults", [] { QVGameAPI::getInstance()->submitStat("s", 5); }, "qvReceiveStat", "'s',i:5,true,'max'"},
    {"submitStatAll", [] { QVGameAPI::getInstance()->submitStat("s", -2, false, "replace"); }, "qvReceiveStat",
     "'s',i:-2,false,'replace'"},
    {"submitStatMin", [] { QVGameAPI::getInstance()->submitStat("s", 1, true, "min"); }, "qvReceiveStat",
     "'s',i:1,true,'min'"},
    {"showLeaderboard", [] { QVGameAPI::getInstance()->showLeaderboard("board1"); }, "qvShowLeaderBoard", "'board1'"},
};

class CommandTest : public ApiFixture, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(CommandTest, SentWithGameIdAndArguments) {
    createApi("com.quorvane.game");
    gameReady();
    host.bind(module.domain());
    // The handshake has already sent qvGameReady, so the count taken here is the index of the
    // first command the tested call sends.
    size_t before = host.commands().size();
    game(GetParam().send);
    // Only the first new command is checked; further ones are allowed. The ASSERT keeps the index
    // below in range.
    ASSERT_GT(host.commands().size(), before);
    const auto& sent = host.commands()[before];
    EXPECT_EQ(sent.command, GetParam().command);
    EXPECT_EQ(sent.gameId, "com.quorvane.game");
    EXPECT_EQ(describe(sent.args), GetParam().args);
    EXPECT_TRUE(trace.contains(std::string("**dispatch internal:") + GetParam().command));
}

// gameReady is only the game's half of the handshake. Until the host binds, each command must
// raise an error and not be queued or dropped.
TEST_P(CommandTest, FailsBeforeContainerReadyAndSendsNothing) {
    createApi();
    gameReady();
    try {
        game(GetParam().send);
        FAIL() << "sent before the wrapper was ready";
    } catch (const rt::ScriptError& e) {
        EXPECT_STREQ(e.what(), errors::NOT_READY);
    }
    EXPECT_TRUE(host.commands().empty());
}

// No createApi here. The rows that go through getInstance() fail already in that call, the others
// in the static method, and both must give the same error.
TEST_P(CommandTest, FailsWithoutInstance) {
    try {
        game(GetParam().send);
        FAIL() << "sent without an instance";
    } catch (const rt::ScriptError& e) {
        EXPECT_STREQ(e.what(), errors::NOT_INITIALIZED);
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, CommandTest, ::testing::ValuesIn(kCommands),
                         [](const auto& info) { return std::string(info.param.name); });

class CommandRulesTest : public ApiFixture {};

TEST_F(CommandRulesTest, InvalidStatTypeFailsAndSendsNothing) {
    createApi();
    gameReady();
    host.bind(module.domain());
    // The type is compared whole and case for case, so "MAX" and "max " with a trailing space are
    // refused just like "sum".
    for (const char* type : {"sum", "", "MAX", "max "}) {
        try {
            game([&] { QVGameAPI::getInstance()->submitStat("s", 5, true, type); });
            ADD_FAILURE() << "type '" << type << "' accepted";
        } catch (const rt::ScriptError& e) {
            EXPECT_STREQ(e.what(), errors::INVALID_STAT_TYPE);
        }
    }
    // Only the handshake's command is there, so the type is checked before anything is sent.
    EXPECT_EQ(host.commandNames(), (Lines{"qvGameReady"}));
    EXPECT_EQ(std::string(errors::INVALID_STAT_TYPE),
              "Invalid stat type.  Valid types are QVGameAPI.STAT_TYPE_MIN, QVGameAPI.STAT_TYPE_MAX, "
              "QVGameAPI.STAT_TYPE_REPLACE");
}

TEST_F(CommandRulesTest, WrapperAnswersInsideTheCommand) {
    createApi();
    gameReady();
    host.bind(module.domain());
    // Drops the handshake's lines so that the transcript below starts with the command.
    host.clearTranscript();
    game([] { QVGameAPI::requestPause(); });
    // Noted after the call has returned. The message and its event stand before this line, which
    // proves that the wrapper's answer is delivered while requestPause is still running.
    host.note("returned");
    EXPECT_EQ(host.transcript(),
              (Lines{"command:qvRequestPauseGame", "message:qvwGamePausing", "event:qvwGamePausing", "returned"}));
}

// Commands depend on the bind alone. As the game has not reported ready, the handshake stays open
// and no qvGameReady appears beside qvShowAd.
TEST_F(CommandRulesTest, CommandsWorkWithContainerReadyBeforeGameReady) {
    createApi();
    host.bind(module.domain());
    game([] { QVGameAPI::showAd(1, 2); });
    EXPECT_EQ(host.commandNames(), (Lines{"qvShowAd"}));
    ASSERT_TRUE(host.banner());
    EXPECT_EQ(*host.banner(), std::make_pair(1, 2));
}

}  // namespace
}  // namespace qvgameapi::testing
