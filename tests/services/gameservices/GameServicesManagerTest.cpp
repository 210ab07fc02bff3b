/*
 * Checks how GameServicesManager passes calls on to its registered providers. RecordingProvider
 * objects stand in for real services and write what they receive into one shared log, so a single
 * comparison shows both which providers were reached and in what order. Requests go to all of
 * them, questions are put to all and combined with "or", while initialize and getName are answered
 * by the manager alone. The manager is one static instance, so the fixture resets it around each
 * test, and a test that wants another set of providers resets it again.
 */
#include "services/gameservices/GameServicesManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace services {
namespace {

using Strings = std::vector<std::string>;

// A provider that writes each call it receives to one shared log, as "name:call(args)".
class RecordingProvider final : public IGameServicesAPI {
public:
    // The log is held by reference and must outlive the provider. The answer serves both
    // hasAchievement and disableAds.
    RecordingProvider(std::string name, Strings& log, bool answer = false)
        : name_(std::move(name)), log_(log), answer_(answer) {}

    void initialize() override { note("initialize()"); }
    std::string getName() override {
        // Even this plain getter leaves a line, which is how a test can prove that the manager did
        // not ask its providers for their names.
        note("getName()");
        return name_;
    }
    void openOverlay() override { note("openOverlay()"); }
    void displayScoreboard(const std::string& id) override { note("displayScoreboard(" + id + ")"); }
    void hideScoreboard() override { note("hideScoreboard()"); }
    void submitScore(const std::string& id, double score, const std::string& extra) override {
        // std::to_string writes a double with six decimals, so 12.5 is recorded as "12.500000" and
        // 3 as "3.000000".
        note("submitScore(" + id + "," + std::to_string(score) + "," + extra + ")");
    }
    void displayAchievements() override { note("displayAchievements()"); }
    void grantAchievement(const std::string& id) override { note("grantAchievement(" + id + ")"); }
    bool hasAchievement(const std::string& id) override {
        note("hasAchievement(" + id + ")");
        return answer_;
    }
    void receiveGameState(const std::string& state) override { note("receiveGameState(" + state + ")"); }
    bool disableAds() override {
        note("disableAds()");
        return answer_;
    }

private:
    void note(const std::string& call) { log_.push_back(name_ + ":" + call); }
    std::string name_;
    Strings& log_;
    bool answer_;
};

class GameServicesManagerTest : public ::testing::Test {
protected:
    GameServicesManagerTest() { GameServicesManager::reset(); }
    // The destructor body runs before the members are destroyed, so the manager lets go of the
    // providers while the log they refer to still exists.
    ~GameServicesManagerTest() override { GameServicesManager::reset(); }

    void provide(const std::string& name, bool answer = false) {
        // Registration goes through the static call and creates the manager if there is none yet,
        // so a test may provide before or after it asks for the instance.
        GameServicesManager::addProvider(std::make_shared<RecordingProvider>(name, log, answer));
    }
    Strings log;
};

TEST_F(GameServicesManagerTest, FanOutsReachEveryProviderInRegistrationOrder) {
    struct Row {
        // The calls are written against the interface, so the submitScore row without an extra
        // text takes the default argument declared there and is recorded with nothing after the
        // last comma.
        std::function<void(IGameServicesAPI&)> call;
        std::string expected;  // the call as each provider records it
    };
    const std::vector<Row> rows = {
        {[](IGameServicesAPI& m) { m.openOverlay(); }, "openOverlay()"},
        {[](IGameServicesAPI& m) { m.displayScoreboard("best"); }, "displayScoreboard(best)"},
        {[](IGameServicesAPI& m) { m.hideScoreboard(); }, "hideScoreboard()"},
        {[](IGameServicesAPI& m) { m.submitScore("best", 12.5, "x"); }, "submitScore(best,12.500000,x)"},
        {[](IGameServicesAPI& m) { m.submitScore("best", 3); }, "submitScore(best,3.000000,)"},
        {[](IGameServicesAPI& m) { m.displayAchievements(); }, "displayAchievements()"},
        {[](IGameServicesAPI& m) { m.grantAchievement("first_win"); }, "grantAchievement(first_win)"},
        {[](IGameServicesAPI& m) { m.receiveGameState("level_end"); }, "receiveGameState(level_end)"},
    };
    // Start-up's order: Lootsie, SessionM, Google Play, GameCircle.
    for (const char* name : {"lootsie", "sessionM", "GooglePlayGameServices"}) provide(name);
    auto manager = GameServicesManager::getInstance();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.expected);
        // Clearing per row lets the whole log be compared, so a provider that is called twice or
        // in the wrong place fails the row.
        log.clear();
        row.call(*manager);
        EXPECT_EQ(log, (Strings{"lootsie:" + row.expected, "sessionM:" + row.expected,
                                "GooglePlayGameServices:" + row.expected}));
    }
}

TEST_F(GameServicesManagerTest, QuestionsAskEveryProviderAndAnswerTrueWhenOneDoes) {
    provide("first");
    // The provider that says yes stands in the middle, so the log shows that the ones after it are
    // still asked. Stopping at the first yes would leave "last" without the call.
    provide("yes", true);
    provide("last");
    auto manager = GameServicesManager::getInstance();
    EXPECT_TRUE(manager->disableAds());
    EXPECT_TRUE(manager->hasAchievement("gold"));
    EXPECT_EQ(log, (Strings{"first:disableAds()", "yes:disableAds()", "last:disableAds()", "first:hasAchievement(gold)",
                            "yes:hasAchievement(gold)", "last:hasAchievement(gold)"}));

    // Two that answer true are both asked.
    GameServicesManager::reset();
    // Resetting the manager does not touch the fixture's log, which has to be emptied separately.
    log.clear();
    provide("a", true);
    provide("b", true);
    EXPECT_TRUE(GameServicesManager::getInstance()->disableAds());
    EXPECT_EQ(log, (Strings{"a:disableAds()", "b:disableAds()"}));

    GameServicesManager::reset();
    log.clear();
    provide("no");
    EXPECT_FALSE(GameServicesManager::getInstance()->disableAds());
    EXPECT_FALSE(GameServicesManager::getInstance()->hasAchievement("gold"));
}

TEST_F(GameServicesManagerTest, WithoutProvidersEveryCallDoesNothing) {
    auto manager = GameServicesManager::getInstance();
    EXPECT_FALSE(manager->hasAchievement("gold"));
    EXPECT_FALSE(manager->disableAds());
    EXPECT_EQ(manager->getName(), "Game Service Manager");
    // These calls return nothing to compare. The point is that they come back without a provider
    // to go to.
    manager->submitScore("best", 1);
    manager->receiveGameState("main_menu");
    EXPECT_TRUE(manager->activeServices().empty());
}

TEST_F(GameServicesManagerTest, InitializeAndGetNameStayWithTheManager) {
    provide("lootsie");
    auto manager = GameServicesManager::getInstance();
    manager->initialize();
    EXPECT_EQ(manager->getName(), "Game Service Manager");
    // The empty log covers both calls, since a provider would have noted initialize as well as
    // getName.
    EXPECT_TRUE(log.empty());
}

TEST_F(GameServicesManagerTest, ProvidersJoinTheOneManager) {
    auto manager = GameServicesManager::getInstance();
    EXPECT_EQ(GameServicesManager::getInstance(), manager);
    provide("a");
    provide("b");
    // The instance was fetched before the providers came, yet it lists them, so callers may keep
    // it and need not fetch it again after each registration.
    ASSERT_EQ(manager->activeServices().size(), 2u);
    EXPECT_EQ(manager->activeServices()[1]->getName(), "b");

    // A provider registering before anyone asked makes the manager.
    GameServicesManager::reset();
    provide("early");
    EXPECT_EQ(GameServicesManager::getInstance()->activeServices().size(), 1u);
}

}  // namespace
}  // namespace services
