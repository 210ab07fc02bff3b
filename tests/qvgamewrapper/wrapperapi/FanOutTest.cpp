/*
 * Sends game states through the wrapper API and checks which managers hear of them, in what order
 * and with what text. The fixture's recording managers write to one shared call log, so a single
 * list comparison covers both the calls and their order. One table drives the state fan-out and a
 * second drives the members that show a test message on the desktop, each row of the latter run
 * once on the desktop and once off it. Settings, config variables and the host context have to be
 * in place before the call, because they choose the branch.
 */
#include <algorithm>
#include <functional>

#include "tests/qvgamewrapper/wrapperapi/WrapperAPIFixture.h"

namespace qvgamewrapper::testing {
namespace {

// Both notices are compared as part of whole messages, here and in the kTestMessages table, so
// changed wording in the wrapper has to be changed here too.
const char* const kFullScreenAdNotice =
    "\n\nThe actual ad system used will change over time. We monitor and adjust to run the best performing networks.";
const char* const kAchievementNotice = "\n\nThe actual achievement system used will vary by environment.";

// One reported state and the complete log it must leave. Rows are filled by position, so a new
// field in the middle shifts the values of every row.
struct FanOutCase {
    const char* name;
    const char* settings;     // the descriptor's texts
    const char* mainMenuAd;   // config variable showAdOnMainMenu, or null
    bool desktop;
    const char* state;
    // Compared for equality: an extra call fails the row just as a missing or misplaced one does.
    Lines calls;
};

// Every row ends in the same five steps: retention, interstitial, overlays, quick launch,
// services. The rows differ in what comes before them. For example, level_end off the desktop puts
// services.grantAchievement in front, while on the desktop overlays.check message takes that place
// and no achievement reaches the services.
const FanOutCase kFanOut[] = {
    {"MainMenuWithAutoAd", "", "true", false, "main_menu",
     {"interstitial.showAd main_menu_auto_ad", "retention.receiveGameState main_menu",
      "interstitial.receiveGameState main_menu", "overlays.check main_menu", "quickLaunch.check main_menu",
      "services.receiveGameState main_menu"}},
    {"MainMenuAutoAdOnlyForTrue", "", "yes", false, "main_menu",
     {"retention.receiveGameState main_menu", "interstitial.receiveGameState main_menu", "overlays.check main_menu",
      "quickLaunch.check main_menu", "services.receiveGameState main_menu"}},
    {"MainMenuAutoAdOnDesktopIsATestMessage", "", "true", true, "main_menu",
     {"overlays.check message", "retention.receiveGameState main_menu", "interstitial.receiveGameState main_menu",
      "overlays.check main_menu", "quickLaunch.check main_menu", "services.receiveGameState main_menu"}},
    {"LevelEndGrantsBeforeTheState", "", nullptr, false, "level_end",
     {"services.grantAchievement level_end", "retention.receiveGameState level_end",
      "interstitial.receiveGameState level_end", "overlays.check level_end", "quickLaunch.check level_end",
      "services.receiveGameState level_end"}},
    {"LevelEndOnDesktopShowsTheAchievementMessage", "", nullptr, true, "level_end",
     {"overlays.check message", "retention.receiveGameState level_end", "interstitial.receiveGameState level_end",
      "overlays.check level_end", "quickLaunch.check level_end", "services.receiveGameState level_end"}},
    {"GameEndTellsTheInterstitialsFirst", "", nullptr, false, "game_end",
     {"interstitial.gameEnd", "retention.receiveGameState game_end", "interstitial.receiveGameState game_end",
      "overlays.check game_end", "quickLaunch.check game_end", "services.receiveGameState game_end"}},
    {"ConnectorRewardsGetTheStateWithVnx", "<text lang=\"vnx\">sa,1</text>", nullptr, false, "playing",
     {"reward.reportGameState playing", "retention.receiveGameState playing", "interstitial.receiveGameState playing",
      "overlays.check playing", "quickLaunch.check playing", "services.receiveGameState playing"}},
    {"NoRewardStateWithoutVnx", "", nullptr, false, "playing",
     {"retention.receiveGameState playing", "interstitial.receiveGameState playing", "overlays.check playing",
      "quickLaunch.check playing", "services.receiveGameState playing"}},
    {"AnyTextPasses", "<text lang=\"vnx\"></text>", nullptr, false, "more_games",
     {"reward.reportGameState more_games", "retention.receiveGameState more_games",
      "interstitial.receiveGameState more_games", "overlays.check more_games", "quickLaunch.check more_games",
      "services.receiveGameState more_games"}},
};

class FanOutTest : public WrapperAPIFixture, public ::testing::WithParamInterface<FanOutCase> {};

TEST_P(FanOutTest, ReachesTheCollaboratorsInOrder) {
    const FanOutCase& c = GetParam();
    settings(c.settings);
    // A null leaves the variable unset. The check is also needed because a std::string must not be
    // built from a null pointer.
    if (c.mainMenuAd) GameConfig::set("showAdOnMainMenu", std::string(c.mainMenuAd));
    // Replaces the fixture's context, under which ads and achievements go to the managers.
    if (c.desktop) host.context = AppContext::desktopContext();

    // Goes by member name with a dynamic value, as a game would call it, while the tests further
    // down call the C++ method directly.
    byName("reportGameState", {rt::Value(c.state)});
    EXPECT_EQ(log.calls, c.calls);
}

// The row's name becomes the test's suffix, so it must be unique in the table and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(States, FanOutTest, ::testing::ValuesIn(kFanOut),
                         [](const auto& info) { return std::string(info.param.name); });

class GameStateFanOut : public WrapperAPIFixture {};

// The table above sees just "overlays.check message"; the texts themselves are checked here.
// Messages pile up over both calls, so the ad text of main_menu comes before the achievement text
// of level_end.
TEST_F(GameStateFanOut, DesktopMessagesOfTheFanOutNameTheirLocation) {
    GameConfig::set("showAdOnMainMenu", std::string("true"));
    host.context = AppContext::desktopContext();
    api.reportGameState("main_menu");
    api.reportGameState("level_end");
    EXPECT_EQ(overlays->messages, (Lines{std::string("Full screen ad called with location:\nmain_menu_auto_ad") +
                                             kFullScreenAdNotice,
                                         std::string("Achievement granted with id:\nlevel_end") + kAchievementNotice}));
}

// "playing" triggers none of the extra steps of main_menu, level_end or game_end, which leaves
// only the lines of the common path.
TEST_F(GameStateFanOut, WritesItsLinesAroundTheSteps) {
    api.reportGameState("playing");
    EXPECT_EQ(debugLines, (Lines{"Game state is:playing", "Checking Quicklaunch Manager",
                                 "Passing the game state to GameServices of:Game Service Manager",
                                 "End of receive game state."}));
    // The host's own log receives the state line alone; the progress lines stay in the debug
    // output.
    EXPECT_EQ(host.logLines, (Lines{"Game state is:playing"}));
}

// With "vnx" and the auto ad switched on, the four states between them enter the branches for the
// ad, the achievement, the game end and the rewards, so each of those has to cope with an absent
// manager.
TEST_F(GameStateFanOut, MissingCollaboratorsAreSkipped) {
    settings("<text lang=\"vnx\">sa,1</text>");
    GameConfig::set("showAdOnMainMenu", std::string("true"));
    removeCollaborators();
    for (const char* state : {"main_menu", "level_end", "game_end", "playing"}) api.reportGameState(state);
    // The streamed front() is evaluated only when the expectation fails, that is when the log has
    // an entry, so it never reads from an empty list.
    EXPECT_TRUE(log.calls.empty()) << log.calls.front();
    // No game services: the fan-out ends without naming any.
    EXPECT_EQ(debugLines.back(), "End of receive game state.");
    // Counts over the output of all four states, whereas the check on back() sees only the last
    // one.
    EXPECT_EQ(std::count(debugLines.begin(), debugLines.end(),
                         "Passing the game state to GameServices of:Game Service Manager"),
              0);
}

// The own rewarded-video manager does not follow game states: with "vnx" set but a manager
// of another kind in place, the state goes nowhere else.
class PlainRewards final : public adservices::IRewardAdManager {
public:
    // Keeps a reference to the log, so the log must outlive this manager.
    explicit PlainRewards(CallLog& log) : log_(log) {}
    bool isRewardedVideoAvailable(const std::string&, const std::string&, const std::string&,
                                  const std::string&) override {
        return false;
    }
    bool isRewardedVideoAvailableFiltered(const std::string&, const std::optional<std::string>&) override {
        return false;
    }
    // The "plain." prefix sets these entries apart from the "reward." ones of the fixture's
    // manager.
    void pause() override { log_.add("plain.pause"); }
    void resume() override { log_.add("plain.resume"); }
    void requestRewardedVideo() override { log_.add("plain.request"); }
    void requestRewardedVideoFiltered(const std::string&, const std::optional<std::string>&) override {}
    void supplyRewardUI(const rt::Value&) override {}
    void listenForCurrencyEvent(const rt::Value&) override {}
    void customOptIn(bool) override {}
    void customOptInFiltered(bool, const std::optional<std::string>&) override {}
    void showCurrencyOffer() override {}

private:
    CallLog& log_;
};

// A forwarded state would come first in the log, as the ConnectorRewardsGetTheStateWithVnx row
// shows. Finding the retention call at the front therefore proves that the reward step was passed
// over.
TEST_F(GameStateFanOut, RewardManagerWithoutGameStatesGetsNone) {
    settings("<text lang=\"vnx\">sa,1</text>");
    // Takes the place of the fixture's manager and must be set before the state is reported.
    QVGameWrapper::rewardAdManager = std::make_shared<PlainRewards>(log);
    api.reportGameState("playing");
    EXPECT_EQ(log.calls.front(), "retention.receiveGameState playing");
}

// The four members that show a test message on the desktop: the message lands in the config
// variable "testingMessage", the overlays are looked through for "message", and neither the
// ad manager nor the game services hear of it.
struct TestMessageCase {
    const char* name;
    // Takes the API as a parameter so that one row can run against a fresh fixture in both
    // contexts.
    std::function<void(WrapperAPI&)> call;
    std::string message;
    Lines callsOffDesktop;
};

const TestMessageCase kTestMessages[] = {
    {"ShowAdvertisement", [](WrapperAPI& a) { a.showAdvertisement("gameStart"); },
     std::string("Full screen ad called with location:\ngameStart") + kFullScreenAdNotice,
     {"interstitial.showAd gameStart"}},
    {"DisplayScoreboard", [](WrapperAPI& a) { a.displayScoreboard("fastest_ride"); },
     "Display Leaderboard with id:\nfastest_ride\n\nThe actual leaderboard system used will vary by environment.",
     {"services.displayScoreboard fastest_ride"}},
    {"SubmitScore", [](WrapperAPI& a) { a.submitScore("fastest_ride", 1250, "x"); },
     "Submitting score of:1250\n with leaderboard id:fastest_ride\n\n If you want to display a leaderboard you must "
     "call displayScoreboard",
     {"services.submitScore fastest_ride|1250|x"}},
    {"SubmitFractionalScore", [](WrapperAPI& a) { a.submitScore("b", 12.5, ""); },
     "Submitting score of:12.5\n with leaderboard id:b\n\n If you want to display a leaderboard you must call "
     "displayScoreboard",
     {"services.submitScore b|12.5|"}},
    {"GrantAchievement", [](WrapperAPI& a) { a.grantAchievement("first ribbon"); },
     std::string("Achievement granted with id:\nfirstribbon") + kAchievementNotice,
     {"services.grantAchievement firstribbon"}},
};

class TestMessageTest : public WrapperAPIFixture, public ::testing::WithParamInterface<TestMessageCase> {};

// The single log entry proves that the manager was left out, and the text must be the same in the
// overlays and in the config variable.
TEST_P(TestMessageTest, DesktopShowsTheMessageAndCallsNoManager) {
    host.context = AppContext::desktopContext();
    GetParam().call(api);
    EXPECT_EQ(log.calls, (Lines{"overlays.check message"}));
    EXPECT_EQ(overlays->messages, (Lines{GetParam().message}));
    EXPECT_EQ(GameConfig::get("testingMessage"), GetParam().message);
}

// The fixture's default context serves as the non-desktop case. An unset "testingMessage" shows
// that the message path was not entered at all.
TEST_P(TestMessageTest, OtherContextsCallTheManager) {
    GetParam().call(api);
    EXPECT_EQ(log.calls, GetParam().callsOffDesktop);
    EXPECT_EQ(GameConfig::get("testingMessage"), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Members, TestMessageTest, ::testing::ValuesIn(kTestMessages),
                         [](const auto& info) { return std::string(info.param.name); });

// The id loses its whitespace before it is logged or passed on: space, tab, carriage return and
// line feed all go, so " blue\tribbon\r\n " becomes "blueribbon" in both logs and in the call. The
// advert line is worded differently in the debug output and in the host's log.
TEST_F(GameStateFanOut, AdvertAndAchievementLines) {
    api.showAdvertisement("level_select");
    api.grantAchievement(" blue\tribbon\r\n ");
    EXPECT_EQ(debugLines, (Lines{"show advertisement:level_select", "achievement granted:blueribbon"}));
    EXPECT_EQ(host.logLines,
              (Lines{"Calling show advertisment with location: level_select", "achievement granted:blueribbon"}));
    EXPECT_EQ(log.calls, (Lines{"interstitial.showAd level_select", "services.grantAchievement blueribbon"}));
}

}  // namespace
}  // namespace qvgamewrapper::testing
