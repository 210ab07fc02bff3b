// The notification poll front, alone and as start-up hands it the channels of setting "not".
#include <gtest/gtest.h>

#include "services/extensions/QVNotifyExtension.h"
#include "tests/services/HostedServicesFixture.h"

namespace services::testing {
namespace {

TEST(QVNotifyChannel, OnlyAsciiLettersDigitsAndUnderscore) {
    // An accented word is refused because its UTF-8 bytes lie outside ASCII. The last row passes
    // its length, 3, since a string built from the bare literal would end at the NUL and test just
    // "a", which is a valid name.
    const std::vector<std::pair<std::string, bool>> rows = {
        {"a_1", true},   {"B2", true},     {"_", true},      {"Z9_z", true},  {"", false},
        {"bad name", false}, {"a.b", false}, {"a-b", false}, {"\xC3\xA9t\xC3\xA9", false}, {"a;b", false},
        {std::string("a\0b", 3), false},
    };
    for (const auto& [channel, valid] : rows) EXPECT_EQ(QVNotifyExtension::validChannel(channel), valid) << channel;
}

// Start-up itself hands over the channels, so a test installs its fake extension first and then
// calls startWith. What happened is read afterwards from the calls on the fake and from the debug
// lines.
class ChannelsTest : public HostedServices {
protected:
    std::shared_ptr<rt::FakeExtension> poll() {
        auto f = fake(QVNotifyExtension::EXTENSION_ID);
        f->acceptOnly({QVNotifyExtension::CONTEXT_TYPE});
        return f;
    }
    // The message follows the colon without a space, so the expected text has to be joined in the
    // same way.
    static std::string errorLine(const std::string& message) { return "Error creating poll service:" + message; }
};

TEST_F(ChannelsTest, EachChannelIsHandedOverWithTheRawContextWord) {
    auto f = poll();
    startWith({{"ctx", "googleplay"}, {"not", "a_1;B2"}});
    // The service is started once, before the first channel, and both channels then share that
    // start and the one context.
    EXPECT_EQ(callsOf(*f), (Strings{"initExtension", "checkPollService(a_1,googleplay)", "checkPollService(B2,googleplay)"}));
    EXPECT_EQ(f->contextsOpened(), 1);
    EXPECT_TRUE(debugged("Creating poll service for:a_1"));
    EXPECT_TRUE(debugged("Creating poll service for:B2"));
}

TEST_F(ChannelsTest, AbsentContextWordIsPassedAsNull) {
    auto f = poll();
    startWith({{"not", "news"}});
    auto checks = f->callsOf("checkPollService");
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0].args.at(0).toText(), "news");
    // A missing "ctx" must arrive as null and not as empty text, so the argument is checked itself
    // and not through the recorded call text.
    EXPECT_TRUE(checks[0].args.at(1).isNull());
}

TEST_F(ChannelsTest, RefusedChannelsAreCaughtAndTheRestHandedOver) {
    auto f = poll();
    // The setting splits into "bad name", "" and "ok". The empty middle entry is not skipped but
    // refused like the first, which makes two error lines and one hand-over.
    startWith({{"ctx", "googleplay"}, {"not", "bad name;;ok"}});
    EXPECT_EQ(callsOf(*f), (Strings{"initExtension", "checkPollService(ok,googleplay)"}));
    EXPECT_EQ(debugCount(errorLine(QVNotifyExtension::CHANNEL_ERROR)), 2);
    EXPECT_EQ(std::string(QVNotifyExtension::CHANNEL_ERROR),
              "Channel must be alphanumeric, no spaces, periods, symbols, etc.");
}

TEST_F(ChannelsTest, PlexarOnGooglePlayNotifiesInstead) {
    auto f = poll();
    startWith({{"ctx", "googleplay"}, {"vnx", "1"}, {"not", "a;b"}});
    // The list is empty, without even initExtension, so on this path the poll service is not
    // started at all.
    EXPECT_TRUE(f->calls().empty());
    EXPECT_TRUE(debugged("Using Plexar to notify channel:a"));
    EXPECT_TRUE(debugged("Using Plexar to notify channel:b"));
}

TEST_F(ChannelsTest, PlexarWithAnotherContextWordStillHandsOver) {
    auto f = poll();
    startWith({{"ctx", "appebee"}, {"vnx", "1"}, {"not", "a"}});
    // "vnx" alone does not divert the channels: the context word must be "googleplay" as well.
    EXPECT_EQ(callsOf(*f), (Strings{"initExtension", "checkPollService(a,appebee)"}));
}

TEST_F(ChannelsTest, WithoutTheExtensionEveryChannelFailsAndStartUpGoesOn) {
    startWith({{"ctx", "googleplay"}, {"not", "a;b"}});
    // The missing extension is reported once for each of the two channels, so the first failure
    // does not end the loop.
    EXPECT_EQ(debugCount(errorLine(QVNotifyExtension::NO_CONTEXT_ERROR)), 2);
    EXPECT_EQ(std::string(QVNotifyExtension::NO_CONTEXT_ERROR), "Extension context not available.");
    EXPECT_NE(std::find(traces.begin(), traces.end(), "Failed to create extension context."), traces.end());
    EXPECT_TRUE(host->fullyInitialized());
}

TEST_F(ChannelsTest, NativeFailureIsCaughtPerChannel) {
    auto f = poll();
    f->fail("checkPollService", "service down");
    startWith({{"ctx", "googleplay"}, {"not", "a;b"}});
    // Both channels are tried although the call fails for each, and the single initExtension shows
    // that a failed check does not make the front start the service again.
    EXPECT_EQ(f->callsOf("checkPollService").size(), 2u);
    EXPECT_EQ(f->callsOf("initExtension").size(), 1u);
    EXPECT_TRUE(host->fullyInitialized());
}

TEST_F(ChannelsTest, FailedStartOfTheServiceIsCaughtAndNotRepeated) {
    auto f = poll();
    f->fail("initExtension", "poll service refused");
    startWith({{"ctx", "googleplay"}, {"not", "a;b"}});
    EXPECT_TRUE(debugged(errorLine("poll service refused")));
    EXPECT_EQ(f->callsOf("initExtension").size(), 1u);
    // Channel "a" is lost with the failed start. The start still counts as done, so "b" goes
    // straight to checkPollService without a second initExtension.
    EXPECT_EQ(callsOf(*f), (Strings{"initExtension", "checkPollService(b,googleplay)"}));
    EXPECT_TRUE(host->fullyInitialized());
}

}  // namespace
}  // namespace services::testing
