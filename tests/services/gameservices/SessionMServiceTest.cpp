// The SessionM provider as start-up makes it, with a fake SessionM extension, a recording
// interstitial manager and the headless stage.
#include <gtest/gtest.h>

#include "adservices/IInterstitialAdManager.h"
#include "services/extensions/LootsieExtension.h"
#include "services/extensions/PlatformFronts.h"
#include "services/gameservices/SessionMService.h"
#include "tests/services/HostedServicesFixture.h"

namespace services::testing {
namespace {

// Records the interstitial requests it gets.
class RecordingInterstitials final : public adservices::IInterstitialAdManager {
public:
    // The flag is kept as a suffix, so one string comparison checks both arguments: ("main_menu",
    // true) is recorded as "main_menu forced".
    void showAd(const std::string& location, bool forced) override {
        shown.push_back(location + (forced ? " forced" : ""));
    }
    Strings shown;
    void receiveGameState(const std::string&) override {}
    void gameEnd() override {}
};

class SessionMTest : public HostedServices {
protected:
    // Call this before start(), because start-up already asks the extension isSupported and, if
    // the answer is true, starts it. The default answers describe a player with three unclaimed
    // achievements, a visible badge and nothing waiting to be presented; a test changes single
    // answers on the fake it gets back.
    std::shared_ptr<rt::FakeExtension> sessionM(bool supported = true) {
        auto f = fake(SessionMExtension::EXTENSION_ID);
        f->answer("isSupported", rt::Value(supported));
        f->answer("version", rt::Value("7.1"));
        f->answer("unclaimedAchievementCount", rt::Value(3));
        f->answer("shouldShowBadge", rt::Value(true));
        f->answer("unclaimedAchievement", rt::Value::null());
        return f;
    }
    // The caller's settings are kept, but "ctx" and "sem" are overwritten. "sem" carries the app
    // id that the extension's start call receives.
    void start(std::map<std::string, std::string> more = {}) {
        more["ctx"] = "googleplay";
        more["sem"] = "APP-9";
        startWith(more);
        // The recorder goes in after start-up has run, so its list holds just the requests made
        // from here on.
        interstitials = std::make_shared<RecordingInterstitials>();
        qvgamewrapper::QVGameWrapper::interstitialAdManager = interstitials;
    }
    // Finds the provider by its type, not its name, and gives null when it did not register. The
    // pointer is borrowed from the manager's list, so fetch it again after a restart instead of
    // keeping it.
    SessionMService* provider() {
        for (auto& p : GameServicesManager::getInstance()->activeServices())
            if (auto* s = dynamic_cast<SessionMService*>(p.get())) return s;
        return nullptr;
    }
    // Raises all n statuses first and then runs one frame, after which the provider has counted
    // them. With n = 0 just the frame runs.
    void dismissAchievements(rt::FakeExtension& f, int n) {
        for (int i = 0; i < n; ++i) f.raiseStatus("userAction", "ACHIEVEMENT_DISMISSED");
        loop.runFrame();
    }
    std::shared_ptr<RecordingInterstitials> interstitials;
};

TEST_F(SessionMTest, StartsWithTheAppIdAndRegisters) {
    auto f = sessionM();
    start();
    // The order matters: support is asked before the app id is handed over, and the version is
    // read after the start.
    EXPECT_EQ(callsOf(*f), (Strings{"isSupported", "start(APP-9)", "version"}));
    ASSERT_NE(provider(), nullptr);
    EXPECT_EQ(provider()->getName(), "sessionM");
}

TEST_F(SessionMTest, UnsupportedLeavesTheManagerWithoutIt) {
    auto f = sessionM(false);
    start();
    EXPECT_EQ(provider(), nullptr);
    EXPECT_TRUE(debugged("SessionM:  is not supported on this platform!"));
    // A negative answer ends the exchange: neither start nor version is called.
    EXPECT_EQ(callsOf(*f), (Strings{"isSupported"}));
    // The fake would still answer that a badge shows, but with the provider not registered nobody
    // asks for the ad to be skipped.
    EXPECT_FALSE(services().disableAds());
}

TEST_F(SessionMTest, WithoutTheExtensionItIsUnsupported) {
    // No fake is made for the extension's id here; start-up must still reach its end without one.
    start();
    EXPECT_EQ(provider(), nullptr);
    EXPECT_TRUE(host->fullyInitialized());
}

TEST_F(SessionMTest, DisableAdsRule) {
    struct Row {
        int closed;
        bool badge;
        bool skip;
    };
    // An ad is skipped while the badge shows and fewer than three achievements were closed: two
    // closed with a badge gives true, three gives false. Without a badge the answer is false
    // whatever the count.
    const std::vector<Row> rows = {{0, true, true},  {2, true, true},  {3, true, false},
                                   {0, false, false}, {2, false, false}, {3, false, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.closed) + (row.badge ? " badge" : " no badge"));
        auto f = sessionM();
        f->answer("shouldShowBadge", rt::Value(row.badge));
        start();
        dismissAchievements(*f, row.closed);
        ASSERT_EQ(provider()->rewardsClosed(), row.closed);
        EXPECT_EQ(services().disableAds(), row.skip);
        EXPECT_EQ(debugCount("SessionM: is telling game to skip the ad"), row.skip ? 1 : 0);
        // The closed count lives in the provider, so each row needs a newly started one. The
        // fixture is rebuilt by hand, and the last SetUp is matched by the framework's own
        // TearDown.
        TearDown();
        SetUp();
    }
}

TEST_F(SessionMTest, UnclaimedDismissalsStopSuppressionUntilAClaimOrAClick) {
    auto f = sessionM();
    // With an achievement waiting, a grant has something to present, so a missing presentActivity
    // call can be put down to the closed count.
    f->answer("unclaimedAchievement", rt::Value("Star"));
    start();
    dismissAchievements(*f, 3);
    EXPECT_FALSE(services().disableAds());
    // Marks the end of the calls made so far, so that the next check sees just what the grant
    // causes. At three closed it still logs the action and looks for an achievement, but presents
    // nothing.
    const size_t before = f->calls().size();
    services().grantAchievement("win");
    EXPECT_EQ(callsSince(*f, before), (Strings{"logAction(win)", "unclaimedAchievement"}));
    EXPECT_TRUE(debugged("SessionM: The user isn't claiming rewards so we will stop showing during game play."));

    // Engaging with an achievement counts as a claim: the ad is skipped again, and the next grant
    // presents.
    report(*f, "userAction", "ACHIEVEMENT_ENGAGED");
    EXPECT_TRUE(services().disableAds());
    services().grantAchievement("win");
    EXPECT_EQ(f->callsOf("presentActivity").size(), 1u);

    // A click on the button visits the portal, which also starts the count afresh.
    dismissAchievements(*f, 3);
    EXPECT_FALSE(services().disableAds());
    // The main menu puts the button on the stage, which the click below needs.
    api().reportGameState("main_menu");
    click(80, 80);
    // The fake still answers three unclaimed achievements, so the "0" comes from the visit to the
    // portal and not from a new count.
    EXPECT_EQ(provider()->button()->badge(), "0");
    EXPECT_EQ(provider()->rewardsClosed(), 0);
    EXPECT_EQ(f->callsOf("presentActivity").back().args.at(0).toText(), "PORTAL");
    EXPECT_TRUE(services().disableAds());
    // Taken after the portal was presented, so the one extra call can belong to the grant alone.
    const size_t presented = f->callsOf("presentActivity").size();
    services().grantAchievement("win");
    ASSERT_EQ(f->callsOf("presentActivity").size(), presented + 1);
    EXPECT_EQ(f->callsOf("presentActivity").back().args.at(0).toText(), "ACHIEVEMENT");
}

TEST_F(SessionMTest, MainMenuPresentsAWaitingAchievementOrForcesAnInterstitial) {
    auto f = sessionM();
    start();
    api().reportGameState("main_menu");
    // The same state reported twice asks for two interstitials; repeats are not merged.
    api().reportGameState("main_menu");
    EXPECT_EQ(interstitials->shown, (Strings{"main_menu forced", "main_menu forced"}));
    EXPECT_TRUE(f->callsOf("presentActivity").empty());
    ASSERT_TRUE(provider()->button()->onStage());
    EXPECT_EQ(provider()->button()->badge(), "3");

    // A waiting achievement is presented even past the limit of closed ones.
    f->answer("unclaimedAchievement", rt::Value("Star"));
    // Three closed is the count at which grants stop presenting, yet the main menu goes on to
    // present.
    dismissAchievements(*f, 3);
    interstitials->shown.clear();
    api().reportGameState("main_menu");
    ASSERT_EQ(f->callsOf("presentActivity").size(), 1u);
    EXPECT_EQ(f->callsOf("presentActivity")[0].args.at(0).toText(), "ACHIEVEMENT");
    EXPECT_TRUE(interstitials->shown.empty());

    // Leaving the main menu takes the button off the stage again.
    api().reportGameState("playing");
    EXPECT_FALSE(provider()->button()->onStage());
}

TEST_F(SessionMTest, ZeroCountShowsZero) {
    auto f = sessionM();
    f->answer("unclaimedAchievementCount", rt::Value(0));
    start();
    api().reportGameState("main_menu");
    // A count of zero is written as the text "0"; the badge is not left blank.
    EXPECT_EQ(provider()->button()->badge(), "0");
}

TEST_F(SessionMTest, GrantsAreLoggedExceptLevelCompleted) {
    auto f = sessionM();
    start();
    api().reportGameState("level_end");
    // A reported state reaches logAction under its own name, while this grant is filtered out
    // before the extension sees it.
    services().grantAchievement("levelCompleted");
    std::vector<std::string> logged;
    for (const auto& call : f->callsOf("logAction")) logged.push_back(call.args.at(0).toText());
    EXPECT_EQ(logged, (Strings{"level_end"}));
}

TEST_F(SessionMTest, ReportsOnlyWriteDebugLines) {
    auto f = sessionM();
    f->answer("pointBalance", rt::Value(250));
    start();
    for (const char* code : {"stateChanged", "activityPresented", "activityDismissed", "activityUnavailable"})
        f->raiseStatus(code, "");
    f->raiseStatus("userUpdated", "");
    f->raiseStatus("unclaimedAchievement", "Star");
    // A userAction with an unknown value must not be taken for a dismissal, so the closed count
    // stays 0 below.
    f->raiseStatus("userAction", "SOMETHING_ELSE");
    loop.runFrame();
    // The line joins two values read from the extension: the balance of 250 set above and the
    // default count of 3.
    EXPECT_TRUE(debugged("SessionM: user updated, points 250, unclaimed achievements 3"));
    EXPECT_TRUE(debugged("SessionM: unclaimed achievement Star"));
    EXPECT_EQ(provider()->rewardsClosed(), 0);
}

TEST_F(SessionMTest, WithLootsieBothAreAskedInRegistrationOrder) {
    auto f = sessionM();
    fake(LootsieExtension::EXTENSION_ID);
    start({{"lts", "id,K"}});
    auto& list = GameServicesManager::getInstance()->activeServices();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->getName(), "lootsie");
    EXPECT_EQ(list[1]->getName(), "sessionM");
    // The mark leaves out the start-up calls. The single shouldShowBadge call after it shows that
    // the round gets past Lootsie, which is first in the list, to the second provider.
    const size_t before = f->calls().size();
    EXPECT_TRUE(services().disableAds());
    EXPECT_EQ(callsSince(*f, before), (Strings{"shouldShowBadge"}));
}

}  // namespace
}  // namespace services::testing
