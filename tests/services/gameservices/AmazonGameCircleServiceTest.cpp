// The GameCircle provider as start-up makes it, with a fake GameCircle extension.
#include <gtest/gtest.h>

#include "services/extensions/PlatformFronts.h"
#include "services/gameservices/AmazonGameCircleService.h"
#include "tests/services/HostedServicesFixture.h"

namespace services::testing {
namespace {

// Start-up creates the provider from setting "agc", so the fake has to be installed before start
// is called. Without it the provider is still registered, but there is nothing to record its
// calls.
class GameCircleTest : public HostedServices {
protected:
    void start(const std::string& agc) { startWith({{"ctx", "googleplay"}, {"agc", agc}}); }
    // The feature list GameCircle was created with.
    static Strings createdWith(const rt::FakeExtension& f) {
        Strings out;
        auto created = f.callsOf("create");
        // An empty result also stands for "no features", as in the "none" row below. This check
        // keeps a create that never came, or came twice, from passing as that case.
        EXPECT_EQ(created.size(), 1u);
        if (created.empty() || !created[0].args.at(0).list()) return out;
        for (const auto& v : *created[0].args.at(0).list()) out.push_back(v.toText());
        return out;
    }
};

TEST_F(GameCircleTest, FeaturesFromTheSettingInFixedOrder) {
    // Names are found anywhere in the setting and in any letter case, so "myACHIEVEMENTSlist"
    // still gives "Achievements". The order in the setting does not matter: the result runs
    // Achievements, Leaderboards, Whispersync.
    const std::vector<std::pair<std::string, Strings>> rows = {
        {"Leaderboards", {"Leaderboards"}},
        {"WHISPERSYNC;achievements", {"Achievements", "Whispersync"}},
        {"none", {}},
        {"leaderboards;achievements;whispersync", {"Achievements", "Leaderboards", "Whispersync"}},
        {"myACHIEVEMENTSlist", {"Achievements"}},
    };
    for (const auto& [agc, features] : rows) {
        SCOPED_TRACE(agc);
        auto f = fake(GameCircleExtension::EXTENSION_ID);
        start(agc);
        EXPECT_EQ(createdWith(*f), features);
        std::string named;
        for (const auto& feature : features) named += (named.empty() ? "" : ",") + feature;
        EXPECT_TRUE(debugged("Creating game circle with features:" + named));
        // Start-up runs once per host, so each row gets a fresh one. The SetUp after the last row
        // leaves a fixture for the framework's own TearDown.
        TearDown();
        SetUp();
    }
}

TEST_F(GameCircleTest, RequestsPassUnchangedBeforeTheServiceIsReady) {
    auto f = fake(GameCircleExtension::EXTENSION_ID);
    start("achievements;leaderboards");
    // Calls made during start-up are left out of the comparison by counting from here.
    const size_t before = f->calls().size();
    services().displayScoreboard("lb1");
    services().displayScoreboard("something else");
    services().submitScore("lb1", 42, "extra");
    services().displayAchievements();
    services().grantAchievement("ach 1");
    // The scoreboard id and the extra text are dropped on the way: both scoreboard requests become
    // the same call, and the score goes on with its id and value alone. A grant is sent as
    // progress 100. No serviceReady report has come yet, and the requests are not held back for
    // it.
    EXPECT_EQ(callsSince(*f, before), (Strings{"showLeaderboards", "showLeaderboards", "submitScore(lb1,42)",
                                               "showAchievements", "submitAchievementProgress(ach 1,100)"}));
    EXPECT_EQ(f->callsOf("submitAchievementProgress")[0].args.at(1).toNumber(), 100.0);
    EXPECT_EQ(GameServicesManager::getInstance()->activeServices().at(0)->getName(), "amazongamecircle");
}

TEST_F(GameCircleTest, ReportsWriteTheirDisplayText) {
    auto f = fake(GameCircleExtension::EXTENSION_ID);
    start("achievements");
    // The text of a report is written out whichever of the two codes it carries.
    report(*f, "serviceNotReady", "Please sign in to GameCircle");
    report(*f, "serviceReady", "Welcome back");
    EXPECT_TRUE(debugged("Please sign in to GameCircle"));
    EXPECT_TRUE(debugged("Welcome back"));
}

TEST_F(GameCircleTest, WithoutTheExtensionNothingFails) {
    start("achievements");
    services().displayScoreboard("lb");
    services().grantAchievement("a");
    EXPECT_TRUE(host->fullyInitialized());
    // The provider registers even so, which means that later requests still reach it and must pass
    // without effect.
    EXPECT_EQ(GameServicesManager::getInstance()->activeServices().size(), 1u);
}

}  // namespace
}  // namespace services::testing
