/*
 * Checks the static calls of ReferralExtension against a native side that is absent, fails,
 * answers with the wrong kind of value or answers properly. Each case goes through
 * installReferral, which resets the front and empties the registry before it installs a fake,
 * because both outlive a single case. The test then calls the front and compares the result with
 * the fallback or the answer expected for that state. The log tests need no native side, since the
 * lines are kept in the front itself. The tests end with a reset so that nothing is left for the
 * next one.
 */
#include "services/extensions/ReferralExtension.h"

#include <gtest/gtest.h>

#include "tests/services/ServiceTestSupport.h"

namespace services {
namespace {

// The states are kept apart because the front answers differently when there is no extension and
// when the extension is there but the call goes wrong.
enum class Native { Absent, Failing, WrongKind, Answering };

// Installs the referral extension in the given state, with `answer` for every call when it
// answers.
std::shared_ptr<rt::FakeExtension> installReferral(testing::QuietRuntime& runtime, Native native,
                                                   const std::string& call, const rt::Value& answer) {
    // The front holds static state, so without this reset a case could still work with the
    // extension of the case before it.
    ReferralExtension::reset();
    rt::ExtensionRegistry::instance().clear();
    // Callers get null here and must test the pointer before they look at recorded calls.
    if (native == Native::Absent) return nullptr;
    auto fake = runtime.install("com.vnx.extensions.referral", "SampleExtension");
    if (native == Native::Failing) fake->fail(call, "native failure");
    // A number stands where the callers expect text or a list, so the call succeeds but its result
    // cannot be used.
    if (native == Native::WrongKind) fake->answer(call, rt::Value(42));
    if (native == Native::Answering) fake->answer(call, answer);
    return fake;
}

TEST(ReferralExtension, DeviceIdAndItsTwoFallbacks) {
    testing::QuietRuntime runtime;
    struct Case {
        Native native;
        std::string id;
    };
    // The two fallback ids differ, so an id shows whether the extension was absent or its call
    // failed. A wrong kind of answer counts as a failed call: 42 is not turned into the text "42".
    const std::vector<Case> cases = {
        {Native::Absent, "x0000000-00000000"},
        {Native::Failing, "x100000-00000000"},
        {Native::WrongKind, "x100000-00000000"},
        {Native::Answering, "ref-device-42"},
    };
    for (const auto& c : cases) {
        auto fake = installReferral(runtime, c.native, "getDeviceID", rt::Value("ref-device-42"));
        EXPECT_EQ(ReferralExtension::getDeviceID(), c.id);
        if (fake) {
            // One native call per question also means that a failed call is not tried again.
            EXPECT_EQ(fake->callsOf("getDeviceID").size(), 1u);
            EXPECT_EQ(fake->contextsOpened(), 1);
        }
    }
    ReferralExtension::reset();
}

TEST(ReferralExtension, TagAndPackageNameWithTheirFallbacks) {
    testing::QuietRuntime runtime;
    struct Case {
        Native native;
        std::string tag;
        std::string package;
    };
    // Without the extension the tag is empty while the package name is "unknown(1)". A failing
    // call gives "unknown(2)" for both.
    const std::vector<Case> cases = {
        {Native::Absent, "", "unknown(1)"},
        {Native::Failing, "unknown(2)", "unknown(2)"},
        {Native::Answering, "appebee", "air.com.example.game"},
    };
    for (const auto& c : cases) {
        auto fake = installReferral(runtime, c.native, "getReferralTag", rt::Value("appebee"));
        // installReferral prepares one call, here getReferralTag, so getPackageName has to be
        // given the same state by hand.
        if (fake && c.native == Native::Failing) fake->fail("getPackageName", "native failure");
        if (fake && c.native == Native::Answering) fake->answer("getPackageName", rt::Value("air.com.example.game"));
        EXPECT_EQ(ReferralExtension::getReferralTag(), c.tag);
        EXPECT_EQ(ReferralExtension::getPackageName(), c.package);
    }
    ReferralExtension::reset();
}

TEST(ReferralExtension, ReferralDataFromTheFlatListAndItsFallbacks) {
    testing::QuietRuntime runtime;
    using Data = ReferralExtension::ReferralData;

    installReferral(runtime, Native::Absent, "getReferral", {});
    // No extension means no data at all, whereas a failing call below still gives a map, with
    // "transmitted" set to "false". Callers can tell the two apart.
    EXPECT_FALSE(ReferralExtension::getReferral().has_value());

    auto fake = installReferral(runtime, Native::Failing, "getReferral", {});
    EXPECT_EQ(ReferralExtension::getReferral(), (Data{{"transmitted", "false"}}));

    // Keys and values alternate in one flat list, so these four items become two entries: items 0
    // and 1 form the first pair, items 2 and 3 the second. The "=" and "&" inside a value are left
    // alone.
    const rt::Value flat(rt::ValueList{rt::Value("raw_referrer"), rt::Value("utm_source=x&utm_medium=y"),
                                       rt::Value("utm_source"), rt::Value("x")});
    fake = installReferral(runtime, Native::Answering, "getReferral", flat);
    EXPECT_EQ(ReferralExtension::getReferral(),
              (Data{{"raw_referrer", "utm_source=x&utm_medium=y"}, {"utm_source", "x"}}));
    ReferralExtension::reset();
}

TEST(ReferralExtension, InitAndLoggingReachTheExtensionOnlyWhenItIsThere) {
    testing::QuietRuntime runtime;
    installReferral(runtime, Native::Absent, "init", {});
    ReferralExtension::init();
    ReferralExtension::setLoggingEnabled(true);
    ReferralExtension::log({"kept", "without", "extension"});
    // The words of one log call are joined with single spaces, and the line is kept although no
    // extension is there to receive anything.
    EXPECT_EQ(ReferralExtension::getLog(), "kept without extension");

    auto fake = installReferral(runtime, Native::Failing, "init", {});
    ReferralExtension::init();  // a failure is ignored
    ReferralExtension::setLoggingEnabled(false);
    EXPECT_EQ(fake->callsOf("init").size(), 1u);
    ASSERT_EQ(fake->callsOf("setLogging").size(), 1u);
    // The flag is passed on as a boolean value, so the arguments are compared as values and not as
    // text.
    EXPECT_EQ(fake->callsOf("setLogging")[0].args, (rt::ValueList{rt::Value(false)}));
    // With logging off the line is not stored, so it would not turn up if logging were switched on
    // later.
    ReferralExtension::log({"dropped"});
    EXPECT_EQ(ReferralExtension::getLog(), "");
    ReferralExtension::reset();
}

TEST(ReferralExtension, TheLogKeepsTheNewestLinesAndDropsTheRestForGood) {
    ReferralExtension::reset();
    ReferralExtension::log({"before logging"});
    ReferralExtension::setLoggingEnabled(true);
    for (int i = 1; i <= 150; ++i) ReferralExtension::log({"line", std::to_string(i)});
    std::string expected;
    // Of 150 lines the newest 100 remain, 51 to 150. The line break goes before each line but the
    // first, so the text has none at its end.
    for (int i = 51; i <= 150; ++i) expected += (i > 51 ? "\n" : "") + std::string("line ") + std::to_string(i);
    EXPECT_EQ(ReferralExtension::getLog(), expected);
    // Reading with a limit cuts the stored log as well as the returned text, so a caller that asks
    // for 3 lines gives up the older 97.
    EXPECT_EQ(ReferralExtension::getLog(3), "line 148\nline 149\nline 150");
    // What was dropped stays dropped.
    EXPECT_EQ(ReferralExtension::getLog(100), "line 148\nline 149\nline 150");
    ReferralExtension::reset();
}

}  // namespace
}  // namespace services
