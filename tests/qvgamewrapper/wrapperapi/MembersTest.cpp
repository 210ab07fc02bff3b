/*
 * Exercises the table of members through which a game reaches the wrapper: which names exist, how
 * dynamic arguments become typed calls, and what comes back. Most tests call a member by name and
 * then compare the answer, the shared call log and the debug lines. Collaborators are removed,
 * replaced or told what to answer beforehand, to show both the fallbacks and the forwarded
 * results. The last group goes one layer further out and calls through the game's own bridge
 * class, where failures turn into commands and absent members into nulls.
 */
#include <algorithm>
#include <memory>

#include "qvgameapi/CoinsAPI.h"
#include "qvgameapi/GamedataAPI.h"
#include "qvgameapi/InsightsAPI.h"
#include "qvgameapi/QVGameAPI.h"
#include "runtime/dynamic/ClassObject.h"
#include "runtime/dynamic/DynamicObject.h"
#include "runtime/dynamic/MemberTable.h"
#include "runtime/graphics/BitmapData.h"
#include "tests/qvgamewrapper/wrapperapi/WrapperAPIFixture.h"
#include "tests/support/testhost/TestGameModule.h"

namespace qvgamewrapper::testing {
namespace {

using rt::Value;
using rt::ValueList;

class MembersTest : public WrapperAPIFixture {};

// The comparison is exact, so adding a member to the table fails this test until the name is
// listed here as well.
TEST_F(MembersTest, TheGameReachesExactlyTheListedMembers) {
    Lines names = api.memberTable()->memberNames();
    // Both lists are sorted because the table's order is not part of the promise.
    std::sort(names.begin(), names.end());
    Lines expected = {
        "reportGameState", "showAdvertisement", "chartBoostShowInterstitial", "initChartBoost",
        "chartBoostShowMoreApps", "onOpenAppPurchasePage", "showMorePocketChangeGames", "initPocketChange",
        "showRewardScreen", "showShopScreen", "usingGameServices", "getGameServicesName", "displayScoreboard",
        "hideScoreboard", "submitScore", "showAchievements", "grantAchievement", "hasAchievement", "coinsInit",
        "coinsGetLoggedIn", "coinsGetUsername", "coinsGrant", "coinsSpend", "gamedataSubscribeEmail",
        "gamedataLogStat", "requestRewardedVideo", "requestRewardedVideoFiltered", "isRewardedVideoAvailable",
        "isRewardedVideoAvailableFiltered", "customOptIn", "customOptInFiltered", "listenForCurrencyEvent",
        "showCurrencyOffer", "supplyRewardUI", "getDeviceId", "getFilePath", "getConfigVariable",
        "isPackageInstalled", "addFakePackageId", "scheduleLocalNotification", "shareImage", "shareText", "logEvent",
        "onDSOReady", "onDSOFailed"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
}

// Unknown names are refused quietly: reading or calling them gives undefined and writing returns
// false, with no exception. The game relies on this when it asks for a member the host does not
// offer.
TEST_F(MembersTest, TheRestOfTheHostIsOutOfReach) {
    auto table = api.memberTable();
    for (const char* name : {"loadGame", "shutdownGame", "notifyGame", "sendPlatformToGame", "insightsInit",
                             "showRewardsOverlay", "checkForPackages", "dsoReady", "gameServicesAPI"}) {
        // Names the member in a failure message, since all of them share the same four checks.
        SCOPED_TRACE(name);
        EXPECT_FALSE(table->hasMember(name));
        EXPECT_TRUE(table->get(name).isUndefined());
        EXPECT_TRUE(table->call(name, {Value("x")}).isUndefined());
        EXPECT_FALSE(table->set(name, Value(true)));
    }
    EXPECT_FALSE(table->set("reportGameState", Value()));  // members cannot be replaced either
    EXPECT_TRUE(log.calls.empty());
}

// The table is held by shared pointer and can outlive the API it came from. It must then answer as
// if it had no members rather than reach into the destroyed object.
TEST_F(MembersTest, AGoneHostAnswersNothing) {
    // The API takes the host by reference, so the host is created first and is still alive when
    // the API goes.
    auto host2 = std::make_unique<RecordingHost>(log);
    auto api2 = std::make_unique<WrapperAPI>(*host2);
    std::shared_ptr<rt::MemberTable> table = api2->memberTable();
    api2.reset();
    EXPECT_FALSE(table->hasMember("reportGameState"));
    EXPECT_TRUE(table->call("reportGameState", {Value("main_menu")}).isUndefined());
    EXPECT_TRUE(log.calls.empty());
}

// A member called by name, its arguments and the answer that must come back.
struct FallbackCase {
    const char* member;
    ValueList args;
    Value expected;
};

// Members with a result give a harmless default, and those without one give undefined, so a game
// need not know which services are present.
TEST_F(MembersTest, FallbacksWithoutCollaborators) {
    removeCollaborators();
    auto zemo = install(services::ZEMO::EXTENSION_ID, services::ZEMO::CONTEXT_TYPE);
    // Makes the extension's call fail, which has to end in the text "Unknown" rather than in an
    // error.
    zemo->fail("getZEMO", "no device id");
    const FallbackCase cases[] = {
        {"getGameServicesName", {}, Value("none")},
        {"usingGameServices", {}, Value(false)},
        {"hasAchievement", {Value("a1")}, Value(false)},
        {"getDeviceId", {}, Value("Unknown")},
        {"coinsGetUsername", {}, Value("Guest")},
        {"coinsGetLoggedIn", {}, Value(false)},
        {"getConfigVariable", {Value("neverSet")}, Value::null()},
        {"isRewardedVideoAvailable", {}, Value(false)},
        {"isRewardedVideoAvailableFiltered", {Value("help")}, Value(false)},
        {"getFilePath", {Value("levels/one.xml")}, Value("levels/one.xml")},
    };
    for (const auto& c : cases) EXPECT_EQ(byName(c.member, c.args), c.expected) << c.member;
    // Each of these gets the same single argument however many it takes; submitScore, for one, is
    // given three elsewhere. Being short of arguments must not make the call fail.
    for (const char* member : {"displayScoreboard", "hideScoreboard", "submitScore", "showAchievements",
                               "grantAchievement", "coinsInit", "coinsGrant", "coinsSpend", "requestRewardedVideo",
                               "customOptIn", "showCurrencyOffer", "shareText", "shareImage", "initChartBoost",
                               "chartBoostShowMoreApps", "initPocketChange", "showRewardScreen", "showShopScreen"})
        EXPECT_TRUE(byName(member, {Value("x")}).isUndefined()) << member;
    EXPECT_TRUE(log.calls.empty()) << log.calls.front();
}

// The counterpart of the fallback test, with the fixture's collaborators in place.
TEST_F(MembersTest, AnswersOfTheCollaborators) {
    GameConfig::set("difficulty", std::string("hard"));
    auto zemo = install(services::ZEMO::EXTENSION_ID, services::ZEMO::CONTEXT_TYPE);
    zemo->answer("getZEMO", Value("zemo-42"));
    const FallbackCase cases[] = {
        {"getGameServicesName", {}, Value("Game Service Manager")},
        {"usingGameServices", {}, Value(true)},
        {"hasAchievement", {Value("a1")}, Value(true)},
        {"getDeviceId", {}, Value("zemo-42")},
        {"coinsGetUsername", {}, Value("Guest")},  // not logged in yet
        {"getConfigVariable", {Value("difficulty")}, Value("hard")},
        {"isRewardedVideoAvailable", {}, Value(true)},
    };
    for (const auto& c : cases) EXPECT_EQ(byName(c.member, c.args), c.expected) << c.member;
    // The stored name is given out only while logged in: the same member answered "Guest" above
    // and now answers "Rider".
    coins->isLoggedIn = true;
    EXPECT_EQ(byName("coinsGetUsername"), Value("Rider"));
    EXPECT_EQ(byName("coinsGetLoggedIn"), Value(true));
}

// The two spellings come from two paths. With no extension installed the answer is "unknown"; once
// one is installed and answers as set here, it is "Unknown". Code that compares the id has to
// reckon with both.
TEST_F(MembersTest, DeviceIdWithoutTheExtensionKeepsTheExtensionsFallback) {
    EXPECT_EQ(api.getDeviceId(), "unknown");
    // Clears what the first lookup left behind, so that the second one starts afresh with the
    // newly installed extension.
    services::ZEMO::reset();
    auto zemo = install(services::ZEMO::EXTENSION_ID, services::ZEMO::CONTEXT_TYPE);
    zemo->answer("getZEMO", Value(""));
    EXPECT_EQ(api.getDeviceId(), "Unknown");
}

// showAchievements reaches the services under another name, displayAchievements. The achievement
// id loses its tab and line feed on the way, so "gold\tmedal\n" arrives as "goldmedal".
TEST_F(MembersTest, GameServicesMembersOffTheDesktop) {
    byName("hideScoreboard");
    byName("showAchievements");
    byName("submitScore", {Value("b"), Value(int32_t{300}), Value("extra")});
    byName("grantAchievement", {Value("gold\tmedal\n")});
    EXPECT_EQ(log.calls, (Lines{"services.hideScoreboard", "services.displayAchievements",
                                "services.submitScore b|300|extra", "services.grantAchievement goldmedal"}));
    // Hiding the scoreboard and showing the achievements leave no line in the host's log.
    EXPECT_EQ(host.logLines, (Lines{"Submitting score:300 to leaderboard:b", "achievement granted:goldmedal"}));
}

// One call by name, the log entry it must cause and the value handed back to the game.
struct RewardCase {
    const char* member;
    ValueList args;
    const char* call;
    Value result;
};

// Shows how arguments left out are filled in. A missing filter and an explicit null both arrive as
// no value, logged as "(none)". The four texts of isRewardedVideoAvailable default to "replace"
// one by one, so two given texts yield "achievement|Well ridden!|replace|replace".
TEST_F(MembersTest, RewardedMembersGoToTheManager) {
    Value fn = Value::function("f", [](const ValueList&) { return Value(); });
    const RewardCase cases[] = {
        {"requestRewardedVideo", {}, "reward.requestRewardedVideo", Value()},
        {"requestRewardedVideoFiltered", {Value("help")}, "reward.requestRewardedVideoFiltered help|(none)", Value()},
        {"requestRewardedVideoFiltered", {Value("help"), Value("f1")}, "reward.requestRewardedVideoFiltered help|f1",
         Value()},
        {"isRewardedVideoAvailable", {}, "reward.isRewardedVideoAvailable replace|replace|replace|replace", Value(true)},
        {"isRewardedVideoAvailable", {Value("achievement"), Value("Well ridden!")},
         "reward.isRewardedVideoAvailable achievement|Well ridden!|replace|replace", Value(true)},
        {"isRewardedVideoAvailableFiltered", {Value("standard"), Value::null()},
         "reward.isRewardedVideoAvailableFiltered standard|(none)", Value(true)},
        {"customOptIn", {Value(true)}, "reward.customOptIn true", Value()},
        {"customOptInFiltered", {Value(false), Value("f2")}, "reward.customOptInFiltered false|f2", Value()},
        {"listenForCurrencyEvent", {fn}, "reward.listenForCurrencyEvent function", Value()},
        {"showCurrencyOffer", {}, "reward.showCurrencyOffer", Value()},
        {"supplyRewardUI", {fn}, "reward.supplyRewardUI function", Value()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        // Both logs are emptied for each row, because the checks below expect exactly one entry in
        // each.
        log.calls.clear();
        debugLines.clear();
        EXPECT_EQ(byName(c.member, c.args), c.result);
        EXPECT_EQ(log.calls, (Lines{c.call}));
        EXPECT_EQ(debugLines, (Lines{std::string("GameWrapper:") + c.member}));
    }
    // The same member answered true above, so the result is the manager's own and not a constant.
    rewards->available = false;
    EXPECT_EQ(byName("isRewardedVideoAvailable"), Value(false));
}

// Follows objects, pictures and functions across the call by name and checks that the very same
// instances arrive, not copies of them.
TEST_F(MembersTest, ArgumentsArriveAsTheGameGaveThem) {
    // logEvent's parameters object reaches the event logger.
    struct Logger final : services::EventLogger {
        bool startSession(const std::string&) override { return true; }
        // Records nothing, so an entry in events can only come from the overload that takes
        // parameters.
        void logEvent(const std::string&) override {}
        void logEvent(const std::string& name, const Value& params) override {
            events.push_back(name + " " + params.object()->get("level").toText());
            // Keeps the object itself so that its identity can be compared later, besides the
            // level read from it.
            received = params.object();
        }
        void endSession() override {}
        Lines events;
        std::shared_ptr<rt::Object> received;
    };
    // The descriptor text and the logger are both in place before getInstance() starts the
    // session.
    settings("<text lang=\"flr\">key</text>");
    auto logger = std::make_shared<Logger>();
    services::TrackingManager::setEventLogger(logger);
    services::TrackingManager::getInstance();  // starts the session, with its own lines
    debugLines.clear();
    auto params = std::make_shared<rt::DynamicObject>();
    params->set("level", Value(int32_t{3}));
    // The cast to the base type gives the value the object pointer it stores while still sharing
    // ownership with params.
    byName("logEvent", {Value("LevelDone"), Value(std::static_pointer_cast<rt::Object>(params))});
    EXPECT_EQ(logger->events, (Lines{"LevelDone 3"}));
    // Compares pointers: a copy with equal contents would fail.
    EXPECT_EQ(logger->received, params);

    // shareImage's pixels reach the sharing manager.
    auto picture = rt::BitmapData::create(4, 3);
    byName("shareImage", {Value(picture), Value("My pony"), Value("Look!")});
    byName("shareText", {Value("Title"), Value("Text")});
    EXPECT_EQ(sharing->lastPicture, picture);

    // The coins members pass the game's callbacks on untouched.
    Value ok = Value::function("ok", [](const ValueList&) { return Value(); });
    Value failed = Value::function("failed", [](const ValueList&) { return Value(); });
    byName("coinsGrant", {Value("gold"), Value(int32_t{5}), Value("ribbon"), Value("level_end"), ok, failed});
    // Asserted rather than expected, because the lines below index into the list.
    ASSERT_EQ(coins->callbacks.size(), 2u);
    EXPECT_EQ(coins->callbacks[0].functionValue(), ok.functionValue());
    EXPECT_EQ(coins->callbacks[1].functionValue(), failed.functionValue());
    // Leaves out both callbacks and passes a fraction. The amount is cut off, not rounded: 2.9 is
    // logged as 2.
    byName("coinsSpend", {Value("gold"), Value(2.9), Value("hay"), Value("shop")});
    // The list holds the callbacks of the latest call, so the undefined entry has replaced the
    // "ok" of coinsGrant.
    EXPECT_TRUE(coins->callbacks[0].isUndefined());

    EXPECT_EQ(log.calls, (Lines{"sharing.shareImage My pony|Look!", "sharing.shareText Title|Text",
                                "coins.grantCurrency gold|5|ribbon|level_end", "coins.spendCurrency gold|2|hay|shop"}));
    // The coins calls add no debug lines; the four here belong to logEvent and the two sharing
    // members.
    EXPECT_EQ(debugLines, (Lines{"GameWrapper::logEvent:: LevelDone", "TrackingManager:: trackCustomEventWithParams - LevelDone",
                                 "GameWrapper: Sharing Image", "GameWrapper: Sharing Text"}));
}

// Initialising asks for the currency schemas, logs in with the device id and the number 12, and
// registers a login callback. The application id is not used until that callback runs, so the
// install is granted after a login and not merely after the request for one.
TEST_F(MembersTest, CoinsInitLogsInAndGrantsTheInstallOnLogin) {
    auto zemo = install(services::ZEMO::EXTENSION_ID, services::ZEMO::CONTEXT_TYPE);
    zemo->answer("getZEMO", Value("zemo-7"));
    byName("coinsInit", {Value("com.quorvane.app"), Value(int32_t{12})});
    EXPECT_EQ(log.calls, (Lines{"coins.getCurrencySchemas", "coins.loginFromDevice zemo-7|12", "coins.setOnAuth"}));
    // The callback has to exist before the next line can call it.
    ASSERT_TRUE(coins->onAuth);
    // Stands in for the reply of the service. Until this point no grantAppInstall entry was in the
    // log.
    coins->onAuth({Value("the login reply")});
    EXPECT_EQ(log.calls.back(), "coins.grantAppInstall com.quorvane.app");
}

TEST_F(MembersTest, GameDataCallbacksReceiveTheReplyAsAnObject) {
    // Asserted, because the requests below take their server address from it.
    ASSERT_TRUE(ServiceAddresses::load(
        "<application><services><gameData>http://127.0.0.1:1</gameData></services></application>"));
    // Has to come before the calls: without it logStat refuses with "GameData API not initialized"
    // and no request is attempted.
    services::QVGameDataAPI::init(kApplicationId, "device-1", "googleplay");
    // Without a network client the request fails at once, which hands its details over.
    Lines failures;
    // Writes "no object" if the details arrive as something else, so a wrong type shows up as a
    // readable failure instead of a null access.
    Value onFailure = Value::function("onFailure", [&](const ValueList& args) {
        auto details = args.at(0).object();
        failures.push_back(details ? details->get("error").toText() : "no object");
        return Value();
    });
    // The undefined third argument fills the place of the success callback, so that onFailure
    // lands in the fourth.
    byName("gamedataLogStat", {Value(int32_t{8}), Value(""), Value(), onFailure});
    byName("gamedataSubscribeEmail", {Value("rider@example.org"), Value("Rider"), Value(), onFailure});
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_NE(failures[0].find("No network client"), std::string::npos) << failures[0];
    // The trace shows that each member built its own request path before the failure was reported.
    EXPECT_TRUE(trace.contains("/api/logStat?")) << trace.traceText();
    EXPECT_TRUE(trace.contains("/api/subscribe?")) << trace.traceText();
}

// The delay is given in seconds and the fire time is an absolute time in milliseconds.
TEST_F(MembersTest, LocalNotificationFiresTheGivenSecondsFromNow) {
    auto notifications = std::make_shared<rt::RecordingLocalNotifications>(loop);
    rt::SystemPorts::setLocalNotifications(notifications);
    // Moves the clock off its start so that the test can tell "now" from the starting time: 1 400
    // 000 000 000 + 500 + 60 × 1000 gives the 1 400 000 060 500 expected below.
    clock.advance(500);
    byName("scheduleLocalNotification", {Value(60.0), Value("Your pony misses you"), Value("Come back!")});
    ASSERT_EQ(notifications->scheduled.size(), 1u);
    const rt::LocalNotification& n = notifications->scheduled[0];
    EXPECT_EQ(n.id, 100);
    EXPECT_EQ(n.fireEpochMs, 1'400'000'060'500.0);  // the manual clock starts at 1 400 000 000 000
    EXPECT_EQ(n.title, "Your pony misses you");
    EXPECT_EQ(n.message, "Come back!");
    EXPECT_EQ(debugLines, (Lines{"Scheduling local notification:Your pony misses you in 60 seconds"}));

    // On a platform without notifications the call is dropped quietly, and the count stays at one.
    notifications->isSupported = false;
    byName("scheduleLocalNotification", {Value(10.0), Value("t"), Value("m")});
    EXPECT_EQ(notifications->scheduled.size(), 1u);
}

// The configured address gains a closing slash on its way to the controller. After the reset there
// is no address, yet the controller is still called, with nothing after the bar.
TEST_F(MembersTest, MoreGamesAndDeviceSharedObjectMembers) {
    ASSERT_TRUE(ServiceAddresses::load("<application><services><alternativeMoreGames>https://pc.example/games"
                                       "</alternativeMoreGames></services></application>"));
    byName("showMorePocketChangeGames");
    ServiceAddresses::reset();
    byName("showMorePocketChangeGames");
    EXPECT_EQ(log.calls, (Lines{"controller.showMoreGames |https://pc.example/games/", "controller.showMoreGames |"}));

    EXPECT_FALSE(api.dsoReady);
    byName("onDSOFailed");
    // Failure sets the flag as well, so a true dsoReady means that an answer has come, not that it
    // was a good one.
    EXPECT_TRUE(api.dsoReady);
    byName("onDSOReady");
    EXPECT_TRUE(api.dsoReady);
    EXPECT_EQ(debugLines, (Lines{"GameWrapper::onDSOFailed", "GameWrapper::onDSOReady"}));
}

// The game's own bridge class calling the table by name, as a bound game does.
class ThroughTheGameTest : public WrapperAPIFixture {
protected:
    // Creates the game API inside the module, connects it to the member table and completes the
    // handshake, so that each test starts with a bound game and an empty command list.
    ThroughTheGameTest() {
        module.run([] {
            qvgameapi::QVGameAPI::create(nullptr, "com.quorvane.test");
            qvgameapi::QVGameAPI::gameReady();
        });
        // Looks the class up in the module's own domain, so the table is set on the class that the
        // code inside module.run uses.
        auto cls = module.domain().getDefinition(qvgameapi::QVGameAPI::FULL_NAME);
        // The table has to be in place before __containerReady is called below.
        EXPECT_TRUE(cls->set("wrapperAPI", Value(std::static_pointer_cast<rt::Object>(api.memberTable()))));
        // Flattens an event to its first two arguments and the first entry of the list in the
        // third. A failure thus reads "qvLog", then "failed", then the message text. An absent or
        // empty list leaves nothing after the last space.
        Value callback = Value::function("onGameApiEvent", [this](const ValueList& args) {
            auto list = args.at(2).list();
            commands.push_back(args.at(0).toText() + " " + args.at(1).toText() + " " +
                               (list && !list->empty() ? list->at(0).toText() : ""));
            return Value();
        });
        cls->call("__containerReady", {callback});
        commands.clear();  // the handshake's "qvGameReady"
    }

    testhost::TestGameModule module;
    // Filled by the callback; an empty list at the end of a test means that the game sent nothing
    // to its container.
    Lines commands;
};

// The refusal does not reach the game as an exception: the bridge catches it and sends a command
// with the member's name, the message and the error id.
TEST_F(ThroughTheGameTest, AFailingMemberBecomesTheGamesLogCommand) {
    // The game-data client is not initialised, so logStat refuses.
    module.run([] { qvgameapi::QVGameAPI::gamedata()->logStat(8); });
    EXPECT_EQ(commands, (Lines{"qvLog failed failed api call of:gamedataLogStat message:GameData API not initialized "
                               "error id:0"}));
}

// insightsInit and showRewardsOverlay are among the names the table refuses. Since a refused call
// gives undefined and not an error, no log command follows, unlike in the test above.
TEST_F(ThroughTheGameTest, MembersTheHostLacksGiveNull) {
    module.run([] {
        qvgameapi::QVGameAPI::insights()->init("a", "b");
        EXPECT_EQ(qvgameapi::QVGameAPI::insights()->getABVariable("t", "v"), std::nullopt);
        qvgameapi::QVGameAPI::showRewardsOverlay("a", "b");
    });
    EXPECT_TRUE(commands.empty());
}

// Config values keep their text form, so "false" comes back as a string and not as a boolean, and
// an unset variable becomes an empty optional.
TEST_F(ThroughTheGameTest, ResultsReachTheGame) {
    GameConfig::set("showQuitButtons", std::string("false"));
    module.run([] {
        EXPECT_EQ(qvgameapi::QVGameAPI::getConfigVariable("showQuitButtons"), "false");
        EXPECT_EQ(qvgameapi::QVGameAPI::getConfigVariable("unset"), std::nullopt);
        EXPECT_EQ(qvgameapi::QVGameAPI::getGameServicesName(), "Game Service Manager");
        EXPECT_TRUE(qvgameapi::QVGameAPI::isPackageInstalled("empty"));
        EXPECT_EQ(qvgameapi::QVGameAPI::coins()->username(), "Guest");
        qvgameapi::QVGameAPI::reportGameState("level_select");
    });
    // A member that failed would have left a qvLog command, so this covers all the calls above at
    // once.
    EXPECT_TRUE(commands.empty());
    // level_select triggers none of the steps that can precede the common path, so retention is
    // the first to hear of it.
    EXPECT_EQ(log.calls.front(), "retention.receiveGameState level_select");
}

}  // namespace
}  // namespace qvgamewrapper::testing
