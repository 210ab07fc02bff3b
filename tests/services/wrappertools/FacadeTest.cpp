/*
 * Calls the static operations of ZEMO, WrapperTools and AndroidOS against a fake native extension
 * and checks what comes back, what was passed on and what was traced. Two tables carry the bulk of
 * it: query rows list a result for four behaviours of the extension, command rows list the
 * arguments that must arrive. A facade holds on to its native context, so a fake has to be
 * installed before the facade's first call, or the facade reset afterwards. The other tests cover
 * number conversion, vendor events, hashed ids and package rows.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/core/Trace.h"
#include "services/wrappertools/AndroidOS.h"
#include "services/wrappertools/WrapperTools.h"
#include "services/wrappertools/ZEMO.h"
#include "tests/services/ServiceTestSupport.h"

namespace services {
namespace {

using rt::Value;
using rt::ValueList;

// The facades are static and outlive a test, so what one test leaves in them would reach the next;
// the fixture resets them at both ends.
class FacadeTest : public ::testing::Test {
protected:
    // The body runs once storage and runtime exist, so the facades start out empty in the test's
    // own surroundings.
    FacadeTest() { resetFacades(); }
    // A destructor body runs before the members are destroyed, so the facades let go of their
    // contexts while runtime and storage still exist.
    ~FacadeTest() override { resetFacades(); }
    // Also called in the middle of a test, where a loop changes the extension and needs the
    // facades to look it up again.
    static void resetFacades() {
        ZEMO::reset();
        WrapperTools::reset();
        AndroidOS::reset();
    }

    // Declared before runtime, so it is set up first and removed last. Holds the ".uniqid" file
    // that the device id falls back to.
    testing::TempStorage storage;
    testing::QuietRuntime runtime;
};

// How an extension behaves for one row of a fallback table.
enum class Native { Absent, Failing, WrongKind, Answering };

// Gives the text for SCOPED_TRACE, so that a failure inside the nested loops tells which behaviour
// was being tried.
std::string nativeName(Native n) {
    switch (n) {
        case Native::Absent: return "absent";
        case Native::Failing: return "failing";
        case Native::WrongKind: return "wrong kind";
        case Native::Answering: return "answering";
    }
    // Reached only by a value outside the four enumerators; it gives the function a result on that
    // path too.
    return "";
}

// The separator goes in front of an item once out holds text, so {"Alpha", "Beta"} becomes
// "Alpha|Beta" with no bar at either end.
std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& item : items) out += (out.empty() ? "" : "|") + item;
    return out;
}

// A query facade operation with its result written as text ("throws" when it throws), and
// what it gives for each behaviour of its extension.
struct QueryRow {
    // A label for failure messages; it takes no part in finding the native call.
    std::string operation;
    // Where the fake is installed and which native call it must see. The call can differ from the
    // operation: getDeviceID asks for "getAndroidID", and three package queries share
    // "getInstalledPackages".
    std::string extensionId, contextType, call;
    // answer has the kind the facade expects. wrongKind is a reply that arrives without an error
    // but has another kind, such as the text "12" for a mouse position.
    Value answer, wrongKind;
    std::function<std::string()> run;
    // Expected texts for the four behaviours, in the order of the Native enumerators. "throws"
    // stands for a script error that leaves the facade.
    std::string absent, failing, wrongKindResult, answered;
};

// Turns a script error into the text "throws", so that throwing can be a table entry like a plain
// result. An exception of another type passes through and fails the test.
std::string orThrows(const std::function<std::string()>& fn) {
    try {
        return fn();
    } catch (const rt::ScriptError&) {
        return "throws";
    }
}

// Keeps a missing list apart from an empty one: no value gives "null", a list without items gives
// "[]".
std::string listResult(const std::optional<std::vector<std::string>>& list) {
    return list ? "[" + joined(*list) + "]" : "null";
}

// The fallbacks differ between operations, hence one expected text per behaviour: getMouseX gives
// -1 in all three bad cases, while getLocaleCountry gives an empty text without the extension and
// throws on a failed or wrong reply.
TEST_F(FacadeTest, QueriesFallBackAsTheirTablesSay) {
    // Makes the fallback device id predictable. The id is the CRC-32 and the Adler-32 of the
    // source text in hexadecimal with a hyphen between, and "abc" gives 352441C2 and 024D0127.
    storage.write(".uniqid", "abc");
    const std::string packages = "com.example.alpha\tAlpha\ncom.example.beta\tBeta";
    const std::vector<QueryRow> rows = {
        {"getZEMO", ZEMO::EXTENSION_ID, ZEMO::CONTEXT_TYPE, "getZEMO", Value("device-7"), Value(7),
         [] { return ZEMO::getZEMO(); }, "unknown", "", "", "device-7"},
        {"getPackageName", ZEMO::EXTENSION_ID, ZEMO::CONTEXT_TYPE, "getPackageName", Value("com.example.game"),
         Value(true), [] { return ZEMO::getPackageName(); }, "unknown", "", "", "com.example.game"},
        {"getMouseX", WrapperTools::EXTENSION_ID, WrapperTools::CONTEXT_TYPE, "getMouseX", Value(12.5), Value("12"),
         [] { return Value(WrapperTools::getMouseX()).toText(); }, "-1", "-1", "-1", "12.5"},
        {"getMouseY", WrapperTools::EXTENSION_ID, WrapperTools::CONTEXT_TYPE, "getMouseY", Value(3), Value::null(),
         [] { return Value(WrapperTools::getMouseY()).toText(); }, "-1", "-1", "-1", "3"},
        {"getLocaleCountry", WrapperTools::EXTENSION_ID, WrapperTools::CONTEXT_TYPE, "getLocaleCountry", Value("DE"),
         Value(49), [] { return WrapperTools::getLocaleCountry(); }, "", "throws", "throws", "DE"},
        {"getInstalledPackageIDs", WrapperTools::EXTENSION_ID, WrapperTools::CONTEXT_TYPE, "getInstalledPackages",
         Value(packages), Value(ValueList{Value("com.example.alpha")}),
         [] { return listResult(WrapperTools::getInstalledPackageIDs()); }, "null", "throws", "throws",
         "[com.example.alpha|com.example.beta]"},
        {"getInstalledPackageLabels", WrapperTools::EXTENSION_ID, WrapperTools::CONTEXT_TYPE, "getInstalledPackages",
         Value(packages), Value(), [] { return listResult(WrapperTools::getInstalledPackageLabels()); }, "null",
         "throws", "throws", "[Alpha|Beta]"},
        {"getInstalledPackages", WrapperTools::EXTENSION_ID, WrapperTools::CONTEXT_TYPE, "getInstalledPackages",
         Value(packages), Value(1),
         [] {
             // Only the number of entries is written out here; their ids and labels are compared
             // in InstalledPackagesOfTheFourRowFixture.
             auto list = WrapperTools::getInstalledPackages();
             return list ? std::to_string(list->size()) + " packages" : "null";
         },
         "null", "throws", "throws", "2 packages"},
        // The local unique id is "abc" (kept in ".uniqid"); the extension's own id is "".
        {"getDeviceID", WrapperTools::EXTENSION_ID, WrapperTools::CONTEXT_TYPE, "getAndroidID", Value(""),
         Value(17), [] { return WrapperTools::getDeviceID(); }, "352441C2-024D0127", "352441C2-024D0127",
         "352441C2-024D0127", "00000000-00000001"},
    };
    for (const auto& row : rows) {
        for (Native native : {Native::Absent, Native::Failing, Native::WrongKind, Native::Answering}) {
            SCOPED_TRACE(row.operation + ", extension " + nativeName(native));
            // Without this the facade would go on using the context, or the absence, it found in
            // the round before.
            resetFacades();
            // Removes the fake of the previous round, which the Absent case would otherwise still
            // find.
            rt::ExtensionRegistry::instance().clear();
            // Stays null for Absent, which later tells the checks that there are no recorded calls
            // to look at.
            std::shared_ptr<rt::FakeExtension> fake;
            if (native != Native::Absent) {
                fake = runtime.install(row.extensionId, row.contextType);
                // At most one of these three applies, and the reply is set before the operation
                // runs, since the facade asks at once.
                if (native == Native::Failing) fake->fail(row.call, "native failure");
                if (native == Native::WrongKind) fake->answer(row.call, row.wrongKind);
                if (native == Native::Answering) fake->answer(row.call, row.answer);
            }
            std::string expected = native == Native::Absent      ? row.absent
                                   : native == Native::Failing   ? row.failing
                                   : native == Native::WrongKind ? row.wrongKindResult
                                                                 : row.answered;
            EXPECT_EQ(orThrows(row.run), expected);
            // The native call must be made exactly once and without arguments, also when it fails
            // or gives the wrong kind: there is no second try.
            if (fake) {
                // An ASSERT, because the lines below index the first call and would read past the
                // end of an empty list.
                ASSERT_EQ(fake->calls().size(), 1u);
                EXPECT_EQ(fake->calls()[0].name, row.call);
                EXPECT_EQ(fake->calls()[0].contextType, row.contextType);
                EXPECT_TRUE(fake->calls()[0].args.empty());
            }
        }
    }
}

// An operation that only passes its arguments on, and whether it says so in the trace first.
struct CommandRow {
    // Doubles as the name looked for in the trace line, so a traced row must spell it as the
    // facade does. The "AndroidOS." prefix only tells rows of the same name apart; those rows are
    // not traced.
    std::string operation;
    std::string extensionId, contextType, call;
    std::function<void()> run;
    // What the extension must receive, after any conversion by the facade, and in this order.
    ValueList args;
    bool traced;
};

// The arguments in a row can differ from those in its lambda: submitGameCircleScore is called with
// 12.7 and must pass on the integer 12, while the progress 0.5 goes through as it is.
std::vector<CommandRow> commandRows() {
    const std::string wt = WrapperTools::EXTENSION_ID, wtType = WrapperTools::CONTEXT_TYPE;
    const std::string os = AndroidOS::EXTENSION_ID, osType = AndroidOS::CONTEXT_TYPE;
    return {
        {"logcat", ZEMO::EXTENSION_ID, ZEMO::CONTEXT_TYPE, "log", [] { ZEMO::logcat({Value("a"), Value(1)}); },
         {Value("a"), Value(1)}, false},
        {"logDebug", wt, wtType, "logDebug", [] { WrapperTools::logDebug("Tag", "text"); }, {Value("Tag"), Value("text")},
         false},
        {"logError", wt, wtType, "logError", [] { WrapperTools::logError("Tag", "bad"); }, {Value("Tag"), Value("bad")},
         false},
        {"makeToast", wt, wtType, "makeToast", [] { WrapperTools::makeToast("hi"); }, {Value("hi")}, false},
        {"launchNabiStore", wt, wtType, "launchNabiStore", [] { WrapperTools::launchNabiStore("app9"); },
         {Value("app9")}, false},
        {"initMouseEvents", wt, wtType, "initMouseEvents", [] { WrapperTools::initMouseEvents(); }, {}, false},
        {"initGameCircle", wt, wtType, "initGameCircle", [] { WrapperTools::initGameCircle(); }, {}, false},
        {"submitGameCircleScore", wt, wtType, "submitGameCircleScore",
         [] { WrapperTools::submitGameCircleScore("board", 12.7, "u"); }, {Value("board"), Value(12), Value("u")}, false},
        {"showGameCircleScoreboard", wt, wtType, "showGameCircleScoreboard",
         [] { WrapperTools::showGameCircleScoreboard("board"); }, {Value("board")}, true},
        {"setGameCircleAchievementProgress", wt, wtType, "setGameCircleAchievementProgress",
         [] { WrapperTools::setGameCircleAchievementProgress("ach", 0.5); }, {Value("ach"), Value(0.5)}, true},
        {"showGameCircleAchievements", wt, wtType, "showGameCircleAchievements",
         [] { WrapperTools::showGameCircleAchievements(); }, {}, true},
        {"initPocketChange", wt, wtType, "initPocketChange", [] { WrapperTools::initPocketChange("pc1"); },
         {Value("pc1")}, true},
        {"initPocketChangeInTestMode", wt, wtType, "initPocketChangeInTestMode",
         [] { WrapperTools::initPocketChangeInTestMode("pc2"); }, {Value("pc2")}, true},
        {"showPocketChangeRewards", wt, wtType, "showPocketChangeRewards", [] { WrapperTools::showPocketChangeRewards(); },
         {}, true},
        {"showPocketChangeShop", wt, wtType, "showPocketChangeShop", [] { WrapperTools::showPocketChangeShop(); }, {},
         true},
        {"initChartBoost", wt, wtType, "initChartBoost", [] { WrapperTools::initChartBoost("cb", "sig"); },
         {Value("cb"), Value("sig")}, true},
        {"chartBoostShowMoreApps", wt, wtType, "chartBoostShowMoreApps", [] { WrapperTools::chartBoostShowMoreApps(); },
         {}, true},
        {"launchViewIntent", os, osType, "launchViewIntent", [] { AndroidOS::launchViewIntent("http://example.com/a"); },
         {Value("http://example.com/a")}, false},
        {"AndroidOS.logDebug", os, osType, "logDebug", [] { AndroidOS::logDebug("line"); }, {Value("line")}, false},
        {"AndroidOS.logError", os, osType, "logError", [] { AndroidOS::logError("oops"); }, {Value("oops")}, false},
        {"AndroidOS.makeToast", os, osType, "makeToast", [] { AndroidOS::makeToast("note"); }, {Value("note")}, false},
    };
}

// Commands give nothing back, so there is no round for a reply of the wrong kind. An absent or
// failing extension must not be noticed by the caller.
TEST_F(FacadeTest, CommandsPassTheirArgumentsAndSwallowFailures) {
    for (const auto& row : commandRows()) {
        for (Native native : {Native::Absent, Native::Failing, Native::Answering}) {
            SCOPED_TRACE(row.operation + ", extension " + nativeName(native));
            resetFacades();
            rt::ExtensionRegistry::instance().clear();
            std::shared_ptr<rt::FakeExtension> fake;
            if (native != Native::Absent) {
                fake = runtime.install(row.extensionId, row.contextType);
                // Answering sets nothing up: the fake is installed and takes the call without an
                // error.
                if (native == Native::Failing) fake->fail(row.call, "native failure");
            }
            // Made afresh in each round, so a line traced for an earlier row cannot satisfy the
            // check below.
            rt::TraceCapture capture;
            EXPECT_NO_THROW(row.run());
            const std::string traceLine = "[WrapperTools] Call " + row.operation;
            // Works in both directions: a traced row must show the line and an untraced one must
            // not. A failing extension still gets the line, an absent one does not, so the facade
            // looks for its context before it traces.
            EXPECT_EQ(capture.traceText().find(traceLine) != std::string::npos, row.traced && fake != nullptr);
            // With no extension there are no recorded calls; not throwing and not tracing was the
            // whole check.
            if (!fake) continue;
            ASSERT_EQ(fake->calls().size(), 1u);
            EXPECT_EQ(fake->calls()[0].name, row.call);
            // The failing round is compared as well, so the fake records a call's arguments even
            // when the call then fails.
            EXPECT_EQ(fake->calls()[0].args, row.args);
        }
    }
}

// Pins the kinds the native side sees, which depend on the facade's conversion and not on how the
// caller wrote the number.
TEST_F(FacadeTest, ScoreGoesAsA32BitIntegerAndProgressAsAReal) {
    auto fake = runtime.install(WrapperTools::EXTENSION_ID, WrapperTools::CONTEXT_TYPE);
    WrapperTools::submitGameCircleScore("board", 4294967298.9, "");
    // Written as a whole number on purpose: it must still arrive as a Real.
    WrapperTools::setGameCircleAchievementProgress("ach", 2);
    ASSERT_EQ(fake->calls().size(), 2u);
    EXPECT_EQ(fake->calls()[0].args[1].kind(), Value::Kind::Integer);
    EXPECT_EQ(fake->calls()[0].args[1].toInt(), 2);  // 2^32 + 2.9 wraps to 2
    EXPECT_EQ(fake->calls()[1].args[1].kind(), Value::Kind::Real);
}

// A facade remembers the outcome of its first lookup, whether it found the extension or not.
TEST_F(FacadeTest, EachFacadeMakesItsContextOnceForTheRun) {
    // Absent at first use: an extension installed afterwards is not picked up.
    EXPECT_EQ(ZEMO::getZEMO(), "unknown");
    auto late = runtime.install(ZEMO::EXTENSION_ID, ZEMO::CONTEXT_TYPE);
    late->answer("getZEMO", Value("late"));
    EXPECT_EQ(ZEMO::getZEMO(), "unknown");
    // No context was opened on the late extension, so the second getZEMO() used the remembered
    // absence and did not ask and fail again.
    EXPECT_EQ(late->contextsOpened(), 0);

    // WrapperTools has not been called in this test yet, so its first lookup still lies ahead and
    // finds this fake.
    auto tools = runtime.install(WrapperTools::EXTENSION_ID, WrapperTools::CONTEXT_TYPE);
    for (int i = 0; i < 3; ++i) WrapperTools::logDebug("T", std::to_string(i));
    WrapperTools::getMouseX();
    EXPECT_EQ(tools->contextsOpened(), 1);
    // Three logDebug calls and one getMouseX make four calls, all through the single context
    // counted above.
    EXPECT_EQ(tools->calls().size(), 4u);

    // A fresh start (as in a new run) finds the extension.
    ZEMO::reset();
    // Only the facade was reset. The extension is still registered and still has its answer, so
    // the new lookup succeeds.
    EXPECT_EQ(ZEMO::getZEMO(), "late");
}

// Each interstitial request first logs to the native debug log and then makes the native call; a
// failure is caught and logged there too.
TEST_F(FacadeTest, ChartboostInterstitialWithAndWithoutAName) {
    auto fake = runtime.install(WrapperTools::EXTENSION_ID, WrapperTools::CONTEXT_TYPE);
    rt::TraceCapture capture;
    WrapperTools::chartBoostShowInterstitial();
    WrapperTools::chartBoostShowInterstitial("level_end");
    // Set after two good requests, so the third alone takes the error path.
    fake->fail("chartBoostShowInterstitial", "no ad");
    WrapperTools::chartBoostShowInterstitial("menu");

    // Writes each recorded call as name(arg,arg), so that names, arguments and order are compared
    // in one go.
    std::vector<std::string> log;
    for (const auto& call : fake->calls()) {
        std::string line = call.name + "(";
        for (size_t i = 0; i < call.args.size(); ++i) line += (i ? "," : "") + call.args[i].toText();
        log.push_back(line + ")");
    }
    // Two entries for each good request and three for the failing one, seven in all. Without a
    // name the native call gets no argument at all, not an empty one.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "logDebug(WrapperTools,chartBoostShowInterstitial)", "chartBoostShowInterstitial()",
                       "logDebug(WrapperTools,chartBoostShowInterstitial)", "chartBoostShowInterstitial(level_end)",
                       "logDebug(WrapperTools,chartBoostShowInterstitial)", "chartBoostShowInterstitial(menu)",
                       "logDebug(WrapperTools,chartBoostShowInterstitial Error)"}));
    EXPECT_TRUE(capture.contains("[WrapperTools] Call chartBoostShowInterstitial"));

    // Without the extension nothing at all happens.
    WrapperTools::reset();
    // Both steps are needed: with the reset alone the next call would find the registered
    // extension again, and with the clearing alone the facade would keep its old context.
    rt::ExtensionRegistry::instance().clear();
    rt::TraceCapture quiet;
    WrapperTools::chartBoostShowInterstitial("menu");
    EXPECT_EQ(quiet.traceText(), "");
}

// Status events from the vendor libraries are turned into logDebug calls on the same extension, so
// the fake both raises the events and records the outcome.
TEST_F(FacadeTest, VendorEventsReachTheNativeDebugLog) {
    auto fake = runtime.install(WrapperTools::EXTENSION_ID, WrapperTools::CONTEXT_TYPE);
    WrapperTools::initGameCircle();
    WrapperTools::initGameCircle();  // listens once only
    fake->raiseStatus("qvGameCircleReady", "ok");
    fake->raiseStatus("qvScoreSubmitError", "e1");
    // Gives the loop a turn for the two raised statuses before initChartBoost() is called, so they
    // are handled with the GameCircle setup alone.
    runtime.loop.runFrame();
    WrapperTools::initChartBoost("cb", "sig");
    fake->raiseStatus("didCacheInterstitial", "");
    runtime.loop.runFrame();

    std::vector<std::string> lines;
    // Picks out logDebug because the fake has recorded the init calls as well. The first argument
    // is the tag, the second the message.
    for (const auto& call : fake->callsOf("logDebug")) lines.push_back(call.args[0].toText() + ": " + call.args[1].toText());
    // One line for each raised status; a second set of listeners from the repeated
    // initGameCircle() would double the first two.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "WrapperToolsLib: GameCircle Ready Event: "
                         "[StatusEvent type=\"status\" code=\"qvGameCircleReady\" level=\"ok\"]",
                         "WrapperToolsLib: GameCircle Score Submit Error Event: "
                         "[StatusEvent type=\"status\" code=\"qvScoreSubmitError\" level=\"e1\"]",
                         "EVENT: didCacheInterstitial"}));
}

// No ".uniqid" is written here, so the id must come from the extension's answer. It equals the
// fallback id in the query table because both hash the text "abc".
TEST_F(FacadeTest, DeprecatedDeviceIdSaysSoAndGivesTheSameId) {
    auto fake = runtime.install(WrapperTools::EXTENSION_ID, WrapperTools::CONTEXT_TYPE);
    fake->answer("getAndroidID", Value("abc"));
    rt::TraceCapture capture;
    EXPECT_EQ(WrapperTools::getAndroidID(), "352441C2-024D0127");
    EXPECT_TRUE(capture.contains("getAndroidID has been deprecated, please use getDeviceID instead."));
}

// Two groups of eight hexadecimal digits around a hyphen make 17 characters, whatever the source.
TEST_F(FacadeTest, HashedIdHasOneShapeForEverySourceLength) {
    auto fake = runtime.install(WrapperTools::EXTENSION_ID, WrapperTools::CONTEXT_TYPE);
    for (size_t length : {size_t{0}, size_t{1}, size_t{8}, size_t{17}, size_t{100'000}}) {
        fake->answer("getAndroidID", Value(std::string(length, 'z')));
        // Short sources need leading zeros: a single 'z' (122) makes both Adler sums 123, which
        // must be written as 007B007B.
        const std::string id = WrapperTools::getDeviceID();
        // Stops here on a wrong size, since id[8] below needs at least nine characters.
        ASSERT_EQ(id.size(), 17u) << length;
        EXPECT_EQ(id[8], '-');
        EXPECT_EQ(id.find_first_not_of("0123456789ABCDEF-"), std::string::npos) << id;
    }
}

TEST_F(FacadeTest, InstalledPackagesOfTheFourRowFixture) {
    auto fake = runtime.install(WrapperTools::EXTENSION_ID, WrapperTools::CONTEXT_TYPE);
    // An id with a label; five characters; nothing; an id of ten characters or more and a tab.
    fake->answer("getInstalledPackages", Value("com.example.first\tFirst Game\nshort\n\ncom.example.fourth\t"));
    // "short" and the blank row are under ten characters and are dropped; the other two keep their
    // order.
    EXPECT_EQ(WrapperTools::getInstalledPackageIDs(),
              (std::vector<std::string>{"com.example.first", "com.example.fourth"}));
    // The fourth package has an empty label, which is left out here, so this list can be shorter
    // than the id list and must not be matched to it by position.
    EXPECT_EQ(WrapperTools::getInstalledPackageLabels(), (std::vector<std::string>{"First Game"}));
    // The full records keep the empty label, so ids and labels stay together.
    EXPECT_EQ(WrapperTools::getInstalledPackages(),
              (std::vector<PackageInfo>{{"com.example.first", "First Game"}, {"com.example.fourth", ""}}));
    // Nothing is kept: every query asks the extension again.
    EXPECT_EQ(fake->callsOf("getInstalledPackages").size(), 3u);
}

// Needs no fixture, because parsing works on the text alone without a facade or extension.
TEST(PackageInfo, RowsSplitAtTabs) {
    struct Case {
        std::string row;
        PackageInfo info;
    };
    // Columns after the second are ignored. A row without a tab has no label (nullopt), while a
    // tab with nothing behind it gives an empty one.
    const std::vector<Case> cases = {
        {"com.example.a\tLabel A", {"com.example.a", "Label A"}},
        {"com.example.a\tLabel A\textra\tmore", {"com.example.a", "Label A"}},
        {"com.example.a", {"com.example.a", std::nullopt}},
        {"com.example.a\t", {"com.example.a", ""}},
        {"\tLabel only", {"", "Label only"}},
    };
    // A single row is parsed whatever its length; the limit of ten characters belongs to
    // parseList.
    for (const auto& c : cases) EXPECT_EQ(PackageInfo::parseFromTabbedRow(c.row), c.info) << c.row;
    // A row of ten characters counts, one of nine does not; characters, not bytes.
    EXPECT_EQ(PackageInfo::parseList("123456789\n1234567890\n\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9").size(), 1u);
}

}  // namespace
}  // namespace services
