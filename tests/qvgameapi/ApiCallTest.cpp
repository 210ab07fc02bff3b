/*
 * Checks the game calls that the API answers by calling a member of the host's wrapper object. A
 * table pairs each call with the member name, the argument list and the result text expected, and
 * two parameterised tests run it, one with a bound host and one with no wrapper at all. The bound
 * test creates the API, reports the game ready and then binds, which completes the handshake and
 * leaves a single qvGameReady command; a second command would mean that a call had failed and been
 * logged. Separate tests swap wrapper members for failing ones and check under which owner the
 * wrapper's code runs.
 */
#include <functional>

#include "qvgameapi/CoinsAPI.h"
#include "qvgameapi/GamedataAPI.h"
#include "qvgameapi/InsightsAPI.h"
#include "qvgameapi/QVGameAPIErrors.h"
#include "runtime/dynamic/ClassObject.h"
#include "runtime/dynamic/ErrorIds.h"
#include "tests/qvgameapi/ApiFixture.h"

namespace qvgameapi::testing {
namespace {

// Results are kept as text so that calls giving a bool, an optional text or nothing fit one table.
// The name becomes part of the test's name, so it must be unique and hold only letters and digits.
struct CallCase {
    const char* name;
    std::function<std::string()> call;  // runs as the game's code; gives the result as text
    const char* member;                 // null: a member the host does not have
    // Written in the notation of describe(): texts in quotes, i: before an integer, r: before a
    // real, and an empty string for no arguments.
    const char* args;
    // One of "yes" or "no", a quoted text, "none" for an empty optional, or "-" for a call that
    // returns nothing.
    const char* result;
};

std::string yesNo(bool b) { return b ? "yes" : "no"; }
// The quotes keep a real text apart from a missing one: getGameServicesName gives the text none
// and shows as 'none' in quotes, while an unset configuration variable shows as none without them.
std::string text(const std::optional<std::string>& t) { return t ? "'" + *t + "'" : "none"; }
// Lets a void call stand in the table by running it and returning "-". The function is moved into
// the returned lambda, so the row owns what it calls.
auto none(std::function<void()> fn) {
    return [fn = std::move(fn)] {
        fn();
        return std::string("-");
    };
}

// Rows also pin the defaults the API fills in: show3rdPartyAd() without arguments must arrive as
// showAdvertisement with two empty texts, and coinsGrant must end in two nulls.
const CallCase kCalls[] = {
    {"isPackageInstalledAir", [] { return yesNo(QVGameAPI::isPackageInstalled("com.a")); }, "isPackageInstalled",
     "'com.a'", "yes"},
    {"isPackageInstalledNo", [] { return yesNo(QVGameAPI::isPackageInstalled("com.c")); }, "isPackageInstalled",
     "'com.c'", "no"},
    {"usingGameServices", [] { return yesNo(QVGameAPI::usingGameServices()); }, "usingGameServices", "", "no"},
    {"getGameServicesName", [] { return text(QVGameAPI::getGameServicesName()); }, "getGameServicesName", "", "'none'"},
    {"displayScoreboard", none([] { QVGameAPI::displayScoreboard("b"); }), "displayScoreboard", "'b'", "-"},
    {"hideScoreboard", none([] { QVGameAPI::hideScoreboard(); }), "hideScoreboard", "", "-"},
    {"submitScore", none([] { QVGameAPI::submitScore("b", 12.5, "x"); }), "submitScore", "'b',r:12.5,'x'", "-"},
    {"grantAchievement", none([] { QVGameAPI::grantAchievement("a1"); }), "grantAchievement", "'a1'", "-"},
    {"showAchievements", none([] { QVGameAPI::showAchievements(); }), "showAchievements", "", "-"},
    {"hasAchievement", [] { return yesNo(QVGameAPI::hasAchievement("a1")); }, "hasAchievement", "'a1'", "no"},
    {"initChartBoost", none([] { QVGameAPI::initChartBoost("id", "sig"); }), "initChartBoost", "'id','sig'", "-"},
    {"chartBoostShowInterstitial", none([] { QVGameAPI::chartBoostShowInterstitial(); }), "chartBoostShowInterstitial",
     "''", "-"},
    {"chartBoostShowMoreApps", none([] { QVGameAPI::chartBoostShowMoreApps(); }), "chartBoostShowMoreApps", "", "-"},
    {"show3rdPartyAd", none([] { QVGameAPI::show3rdPartyAd(); }), "showAdvertisement", "'',''", "-"},
    {"getFilePath", [] { return text(QVGameAPI::getFilePath("a.xml")); }, "getFilePath", "'a.xml'", "'a.xml'"},
    {"getConfigVariableSet", [] { return text(QVGameAPI::getConfigVariable("v")); }, "getConfigVariable", "'v'", "'1'"},
    {"getConfigVariableUnset", [] { return text(QVGameAPI::getConfigVariable("w")); }, "getConfigVariable", "'w'",
     "none"},
    {"initPocketChange", none([] { QVGameAPI::initPocketChange("p"); }), "initPocketChange", "'p'", "-"},
    {"showRewardScreen", none([] { QVGameAPI::showRewardScreen(); }), "showRewardScreen", "", "-"},
    {"showShopScreen", none([] { QVGameAPI::showShopScreen(); }), "showShopScreen", "", "-"},
    {"reportGameState", none([] { QVGameAPI::reportGameState("any text"); }), "reportGameState", "'any text'", "-"},
    {"showRewardsOverlay", none([] { QVGameAPI::showRewardsOverlay("a", "b"); }), nullptr, "", "-"},
    {"hideRewardsOverlay", none([] { QVGameAPI::hideRewardsOverlay(); }), nullptr, "", "-"},
    {"coinsInit", none([] { QVGameAPI::coins()->init("app", 7); }), "coinsInit", "'app',i:7", "-"},
    {"coinsLoggedIn", [] { return yesNo(QVGameAPI::coins()->loggedIn()); }, "coinsGetLoggedIn", "", "no"},
    {"coinsUsername", [] { return text(QVGameAPI::coins()->username()); }, "coinsGetUsername", "", "'Guest'"},
    {"coinsGrant", none([] { QVGameAPI::coins()->grantCurrency("gold", 3, "r", "t"); }), "coinsGrant",
     "'gold',i:3,'r','t',null,null", "-"},
    {"coinsSpend", none([] { QVGameAPI::coins()->spendCurrency("gold", 2, "r", "t"); }), "coinsSpend",
     "'gold',i:2,'r','t',null,null", "-"},
    {"insightsIsABLoaded", [] { return yesNo(QVGameAPI::insights()->isABLoaded("t")); }, nullptr, "", "no"},
    {"insightsGetABVariable", [] { return text(QVGameAPI::insights()->getABVariable("t", "v")); }, nullptr, "", "none"},
    {"gamedataLogStat", none([] { QVGameAPI::gamedata()->logStat(8); }), "gamedataLogStat", "i:8,'',null,null", "-"},
    {"gamedataSubscribe", none([] { QVGameAPI::gamedata()->subscribe("a@b.c"); }), "gamedataSubscribeEmail",
     "'a@b.c','',null,null", "-"},
};

class ApiCallTest : public ApiFixture, public ::testing::WithParamInterface<CallCase> {
protected:
    void SetUp() override {
        // The row asking for "com.a" expects yes although only "air.com.a" is listed, and the
        // recorded argument is still 'com.a', so the prefixed name is matched on the host's side.
        // "com.c" is listed in neither form and gives no.
        host.setInstalledPackages({"air.com.a", "com.b"});
        // Only "v" gets a value; the row for "w" relies on it staying unset to get an empty
        // optional.
        host.setConfigVariable("v", "1");
    }
};

TEST_P(ApiCallTest, CallsTheMemberByNameAndConvertsItsResult) {
    createApi();
    gameReady();
    // The bind hands the wrapper object to the API; without it the call below would have no member
    // to reach.
    host.bind(module.domain());
    EXPECT_EQ(game(GetParam().call), GetParam().result);
    if (GetParam().member) {
        // Must be an ASSERT, because the next checks index the first call and would read past an
        // empty list.
        ASSERT_EQ(host.calls().size(), 1u);
        EXPECT_EQ(host.calls()[0].member, GetParam().member);
        EXPECT_EQ(describe(host.calls()[0].args), GetParam().args);
    } else {
        // Rows with a null member must still return their plain result, for example "no" for
        // isABLoaded, without the host recording a call.
        EXPECT_TRUE(host.calls().empty());
    }
    EXPECT_EQ(host.commandNames(), (Lines{"qvGameReady"}));  // no failure was logged
}

// With no bind there is no wrapper object. Each call must then return quietly with its empty
// result, even where the bound host would answer yes or give a text.
TEST_P(ApiCallTest, NoWrapperGivesNoResult) {
    createApi();
    std::string result = game(GetParam().call);
    EXPECT_TRUE(result == "-" || result == "no" || result == "none") << result;
}

INSTANTIATE_TEST_SUITE_P(Calls, ApiCallTest, ::testing::ValuesIn(kCalls),
                         [](const auto& info) { return std::string(info.param.name); });

class ApiCallRulesTest : public ApiFixture {
protected:
    // The host keeps the qvGameReady command of this handshake; failures() passes over it by its
    // command name.
    void bindAndClear() {
        createApi();
        gameReady();
        host.bind(module.domain());
    }
    // The text of every "qvLog" command sent with the game id "failed".
    Lines failures() const {
        Lines out;
        // at(0) throws if a matching command has no argument, so a failure logged without text
        // breaks the test instead of being skipped.
        for (const auto& c : host.commands())
            if (c.command == "qvLog" && c.gameId == "failed") out.push_back(c.args.at(0).toText());
        return out;
    }
};

TEST_F(ApiCallRulesTest, FailingMemberIsLoggedToTheWrapperWithNoResult) {
    bindAndClear();
    // A ScriptError keeps its own message and id, so the log must show boom and 42 unchanged.
    host.wrapperObject().method("reportGameState",
                                [](const rt::ValueList&) -> rt::Value { throw rt::ScriptError("boom", 42); });
    // An ordinary C++ exception has no script error id. The log shows it as NativeFailure, with
    // the member's name put before the message: "getFilePath: disk".
    host.wrapperObject().method("getFilePath",
                                [](const rt::ValueList&) -> rt::Value { throw std::runtime_error("disk"); });
    // A field holding the number 5 is there but cannot be called, which must be logged as
    // NotAFunction.
    host.wrapperObject().field("hasAchievement", rt::Value(5));
    host.wrapperObject().field("usingGameServices", rt::Value());

    game([] { QVGameAPI::reportGameState("playing"); });
    EXPECT_EQ(game([] { return QVGameAPI::getFilePath("f"); }), std::nullopt);
    EXPECT_FALSE(game([] { return QVGameAPI::hasAchievement("a"); }));
    EXPECT_FALSE(game([] { return QVGameAPI::usingGameServices(); }));  // unset member: no call, no log

    Lines logged = failures();
    // Four calls but three logs, since the unset member leaves none. The ASSERT also guards the
    // indexing below.
    ASSERT_EQ(logged.size(), 3u);
    EXPECT_EQ(logged[0], "failed api call of:reportGameState message:boom error id:42");
    EXPECT_EQ(logged[1], "failed api call of:getFilePath message:getFilePath: disk error id:" +
                             std::to_string(rt::ErrorId::NativeFailure));
    // rfind with position 0 finds the text only at the start, so this is a prefix check. The
    // message between prefix and id is left open.
    EXPECT_EQ(logged[2].rfind("failed api call of:hasAchievement message:", 0), 0u) << logged[2];
    EXPECT_NE(logged[2].find(" error id:" + std::to_string(rt::ErrorId::NotAFunction)), std::string::npos);
}

TEST_F(ApiCallRulesTest, CallsWorkBeforeHandshakeButAFailureThenRaisesNotReady) {
    createApi();
    auto cls = module.domain().getDefinition(QVGameAPI::FULL_NAME);
    // Sets the class's field by name instead of binding. The wrapper object is then reachable for
    // member calls, but no callback for commands has been handed over.
    cls->set("wrapperAPI", rt::Value(std::static_pointer_cast<rt::Object>(host.wrapperObjectPtr())));
    game([] { QVGameAPI::reportGameState("playing"); });
    EXPECT_EQ(host.gameStates(), (Lines{"playing"}));

    // The same call now fails, and logging the failure is itself a command. That command needs the
    // handshake, so the game sees NOT_READY and not "boom".
    host.wrapperObject().method("reportGameState",
                                [](const rt::ValueList&) -> rt::Value { throw rt::ScriptError("boom"); });
    try {
        game([] { QVGameAPI::reportGameState("playing"); });
        FAIL() << "the failure log cannot be sent before the handshake";
    } catch (const rt::ScriptError& e) {
        EXPECT_STREQ(e.what(), errors::NOT_READY);
    }
    EXPECT_TRUE(host.commands().empty());
}

TEST_F(ApiCallRulesTest, PackageCheckWritesTraceLine) {
    bindAndClear();
    game([] { QVGameAPI::isPackageInstalled("com.x"); });
    EXPECT_TRUE(trace.contains("[QVGameAPI] Checking if package is installed: com.x"));
}

}  // namespace
}  // namespace qvgameapi::testing

namespace qvgameapi::testing {
namespace {

// The wrapper's code runs as the wrapper even when game code calls it: work it starts there
// (a picker's listeners after a quit, a resume timer) must not die with the game module.
TEST_F(ApiCallRulesTest, WrapperCodeRunsAsTheWrapperNotAsTheGame) {
    // An owner separate from the game module's, so that the checks can tell whose code was
    // running.
    rt::OwnerId wrapperOwner = rt::Owners::create("wrapper");
    createApi();
    gameReady();
    {
        // The scope covers only the bind. It has ended when the game code below runs, so an owner
        // recorded there cannot come from this scope and must be restored by the API for each
        // call.
        rt::OwnerScope asWrapper(wrapperOwner);
        host.bind(module.domain());
    }
    // Takes both ways to the wrapper: removeAd goes out as a command, reportGameState as a call of
    // a wrapper member.
    game([] {
        QVGameAPI::removeAd();
        QVGameAPI::reportGameState("playing");
    });
    for (const auto& c : host.commands()) EXPECT_EQ(c.owner, wrapperOwner) << c.command;
    ASSERT_EQ(host.calls().size(), 1u);
    EXPECT_EQ(host.calls()[0].owner, wrapperOwner);
    rt::Owners::kill(wrapperOwner);
}

}  // namespace
}  // namespace qvgameapi::testing
