// Remote push as start-up sets it up, with a fake push extension and a recording link handler
// in the store context.
#include <gtest/gtest.h>

#include "qvgamewrapper/AppContext.h"
#include "qvgamewrapper/urlHandlers/IURLHandler.h"
#include "services/PushNotificationManager.h"
#include "services/extensions/PlatformFronts.h"
#include "tests/services/HostedServicesFixture.h"

namespace services::testing {
namespace {

namespace urls = qvgamewrapper::urlHandlers;

// Keeps every URL it is handed, in order, and opens none, so a test can tell both that a link got
// through and how it was split.
class RecordingHandler final : public urls::IURLHandler {
public:
    void handleURL(const urls::SimpleURL& url) override { opened.push_back(url); }
    std::string_view ownScheme() const override { return "market"; }
    std::vector<urls::SimpleURL> opened;
};

class PushTest : public HostedServices {
protected:
    // Call this before start(): the fake must be installed when start-up looks for the extension.
    // Both answers default to true, the case in which push becomes active.
    std::shared_ptr<rt::FakeExtension> push(bool supported = true, bool available = true) {
        auto f = fake(GameThriveExtension::EXTENSION_ID);
        f->answer("isSupported", rt::Value(supported));
        f->answer("notificationsAvailable", rt::Value(available));
        return f;
    }
    // Start-up, with the recording handler put into the store context before push is set up.
    void start() {
        // The qualified name is needed because this class's own start() hides the base one. No
        // fake game is bound on this path, unlike startWith().
        this->StartupFixture::start(text("ctx", "googleplay"));
        frameAt(0);
        // A failed assertion here leaves only this helper, and the test body still runs on.
        ASSERT_TRUE(qvgamewrapper::QVGameWrapper::ctx);
        qvgamewrapper::QVGameWrapper::ctx->urlHandler = handler;
        frameAt(qvgamewrapper::QVGameWrapper::kStartupDelayMs);
    }
    static std::string notification(const std::string& customJson) {
        // customJson is spliced in as it stands, so it must be valid JSON itself: {"link":"x/y"}
        // ends the text with ,"custom":{"link":"x/y"}}. An empty string leaves the key out
        // altogether.
        return R"({"raw":"payload","badge":2,"title":"Come back")" +
               (customJson.empty() ? std::string() : ",\"custom\":" + customJson) + "}";
    }
    // Shared with the store context, so a test can still read what was opened. It belongs to the
    // fixture object, so calling SetUp() again does not replace it.
    std::shared_ptr<RecordingHandler> handler = std::make_shared<RecordingHandler>();
};

TEST_F(PushTest, UnsupportedOrTurnedOffStaysInactive) {
    // The three pairs in which at least one answer is no; the tests below cover both being yes.
    for (auto [supported, available] : {std::pair{false, true}, std::pair{true, false}, std::pair{false, false}}) {
        SCOPED_TRACE(std::to_string(supported) + std::to_string(available));
        auto f = push(supported, available);
        start();
        EXPECT_TRUE(debugged("Push is not supported or is turned off..."));
        EXPECT_TRUE(f->callsOf("init").empty());
        ASSERT_NE(PushNotificationManager::INSTANCE, nullptr);
        EXPECT_FALSE(PushNotificationManager::INSTANCE->active());
        // An inactive manager does not listen.
        report(*f, "resumedFromNotification", notification(R"({"link":"http://x/y"})"));
        EXPECT_TRUE(handler->opened.empty());
        // Each round needs a host that has not started yet. Ending on SetUp() also leaves
        // something for the framework's own closing TearDown() to take down.
        TearDown();
        SetUp();
    }
}

// No fake is installed here: a missing extension must read like an unsupported one and must not
// stop start-up.
TEST_F(PushTest, WithoutTheExtensionStartUpGoesOn) {
    start();
    EXPECT_TRUE(debugged("Push is not supported or is turned off..."));
    EXPECT_TRUE(host->fullyInitialized());
}

TEST_F(PushTest, InitialisesWithTheBuildsValues) {
    auto f = push();
    start();
    ASSERT_EQ(f->callsOf("init").size(), 1u);
    const rt::ValueList args = f->callsOf("init")[0].args;
    ASSERT_EQ(args.size(), 3u);
    EXPECT_EQ(args[0].toText(), "5d2a9c4e-7b13-4f6a-9e21-c8b05f3d7a62");
    EXPECT_EQ(args[1].toText(), "615290473318");
    // The type is checked as well as the value, so something that merely converts to true does not
    // pass.
    EXPECT_TRUE(args[2].isBoolean() && args[2].toBoolean());
    EXPECT_TRUE(PushNotificationManager::INSTANCE->active());
}

TEST_F(PushTest, LinksOfOpenedAndDismissedNotifications) {
    struct Row {
        std::string level;
        std::optional<urls::SimpleURL> opened;
        std::string refusedLine;  // empty: no refusal line
    };
    const std::vector<Row> rows = {
        {notification(R"({"link":"http://x/y"})"), urls::SimpleURL("http", "x/y"), ""},
        {notification(R"({"link":"HTTPS://a://b"})"), urls::SimpleURL("HTTPS", "a://b"), ""},
        {notification(R"({"link":"market://details?id=z"})"), urls::SimpleURL("market", "details?id=z"), ""},
        {notification(R"j({"link":"javascript://alert(1)"})j"), std::nullopt, "Push link refused:javascript"},
        {notification(R"({"link":"file:///x"})"), std::nullopt, "Push link refused:file"},
        {notification(R"({"link":"x/y"})"), std::nullopt, "Push link refused:"},
        {notification(R"({"other":"1"})"), std::nullopt, ""},
        {notification(""), std::nullopt, ""},
        {notification(R"("http://x/y")"), std::nullopt, ""},
        {notification(R"({"link":5})"), std::nullopt, ""},
        {"not json at all", std::nullopt, ""},
        {R"(["http://x/y"])", std::nullopt, ""},
        {"", std::nullopt, ""},
    };
    auto f = push();
    start();
    // Both codes must treat links alike, so one start-up serves 2 x 13 reports.
    for (const char* code : {"resumedFromNotification", "alertDismissed"}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(code) + " " + row.level);
            // Without clearing both records, a link or refusal line from an earlier row would
            // count for this one.
            handler->opened.clear();
            calls.clear();
            EXPECT_NO_THROW(report(*f, code, row.level));
            if (row.opened) {
                ASSERT_EQ(handler->opened.size(), 1u);
                EXPECT_EQ(handler->opened[0], *row.opened);
            } else {
                EXPECT_TRUE(handler->opened.empty());
            }
            if (!row.refusedLine.empty()) {
                EXPECT_EQ(debugCount(row.refusedLine), 1);
            }
            for (const auto& line : debugLines())
                if (line.rfind("Push link refused:", 0) == 0) {
                    // Rows that expect no refusal have an empty refusedLine, which no line with
                    // this prefix can equal, so an unexpected refusal fails here too.
                    EXPECT_EQ(line, row.refusedLine);
                }
        }
    }
}

// The link is one that the table above expects to be opened, so only the report's code accounts
// for nothing being opened.
TEST_F(PushTest, ForegroundNotificationOpensNothing) {
    auto f = push();
    start();
    report(*f, "foregroundNotification", notification(R"({"link":"http://x/y"})"));
    EXPECT_TRUE(handler->opened.empty());
    EXPECT_TRUE(debugged("Push notification in the foreground: raw payload, badge 2, title Come back"));
}

TEST_F(PushTest, ResumedWritesEachCustomKey) {
    auto f = push();
    start();
    report(*f, "resumedFromNotification", notification(R"({"link":"http://x/y","coins":"50"})"));
    EXPECT_TRUE(debugged("Resumed from push notification: raw payload, badge 2, title Come back"));
    // Custom keys are written one per line as "key: value", and the link is listed among them as
    // well as being a link to open.
    EXPECT_TRUE(debugged("coins: 50"));
    EXPECT_TRUE(debugged("link: http://x/y"));
}

TEST_F(PushTest, RegistrationReportsNeverWriteTheToken) {
    auto f = push();
    start();
    report(*f, "tokenRegistered", "TOKEN-SECRET-42");
    report(*f, "registrationFailed", R"({"id":"7","message":"no network"})");
    // Text that is not JSON must be survived too; the only line expected is the one for the
    // well-formed failure, id and message joined by "=".
    report(*f, "registrationFailed", "garbage");
    EXPECT_TRUE(debugged("reg failed: 7=no network"));
    // A substring search, so the token is found even inside a longer line.
    for (const auto& line : calls) EXPECT_EQ(line.find("TOKEN-SECRET-42"), std::string::npos) << line;
    for (const auto& line : traces) EXPECT_EQ(line.find("TOKEN-SECRET-42"), std::string::npos) << line;
}

TEST_F(PushTest, OversizedReportOpensNothing) {
    auto f = push();
    start();
    // The padding alone is as long as the limit, so the notification in front of it takes the
    // report over. Trailing spaces keep the JSON valid, which leaves size as the only reason not
    // to open the link.
    std::string padding(PushNotificationManager::kMaxReportBytes, ' ');
    report(*f, "resumedFromNotification", notification(R"({"link":"http://x/y"})") + padding);
    EXPECT_TRUE(handler->opened.empty());
}

}  // namespace
}  // namespace services::testing
