// The host's part in the device shared object: starting it, the synced and offline handlers,
// and the delivery of their reports to the game host once it exists.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "qvgamewrapper/seams/IOverlayManager.h"
#include "runtime/net/HttpClient.h"
#include "tests/qvgamewrapper/startup/StartupFixture.h"
#include "tests/services/apis/GameDataServer.h"
#include "tests/services/net/DsoServer.h"
#include "tests/support/PumpFrames.h"

namespace qvgamewrapper::testing {
namespace {

using services::DeviceSharedObject;
using Strings = std::vector<std::string>;
using json = nlohmann::json;

// The promotion overlays as start-up reaches them: each location joins the call log.
class RecordingOverlays final : public seams::IOverlayManager {
public:
    // The log is held by reference, so the list passed in has to outlive this object. The fixture
    // hands over its own `calls`, where these entries stand in one order with the debug lines and
    // the game host's answers.
    explicit RecordingOverlays(Strings& log) : log_(log) {}
    void checkOverlaysWithGameLocation(const std::string& location) override { log_.push_back("overlays " + location); }
    void onActivate() override { log_.push_back("overlays activate"); }

private:
    Strings& log_;
};

// The server's replies carry an overlay location under this key. Once the synced handler has
// passed the location on, the tests expect the key to hold "complete", or "appgratis.xml" when
// `clr` is set.
constexpr const char* kMessageKey = "air.com.example.startup_message";

// Runs start-up against a DsoServer that the test controls, with a fake extension supplying the
// device id. A test calls start() or startAndFinish(), pumps frames with settle(), then compares
// handled(), value() and the server's requests. Tests that look at the time before the game host
// exists use start() and move the clock themselves.
class DSOStartup : public StartupFixture {
public:
    void SetUp() override {
        StartupFixture::SetUp();
        client.setTimeouts({2000, 5000});
        rt::HttpClient::setCurrent(&client);
        zemo = rt::FakeExtension::create();
        zemo->acceptOnly({services::ZEMO::CONTEXT_TYPE});
        // This answer is the source of "dev-7" in the tests: it is logged, sent as the `dso-zemo`
        // header, and names the file of stored values.
        zemo->answer("getZEMO", rt::Value("dev-7"));
        zemo->answer("getPackageName", rt::Value("com.example.game"));
        zemo->install(services::ZEMO::EXTENSION_ID);
        seams::OverlayManagerSeam::install(std::make_shared<RecordingOverlays>(calls));
    }
    void TearDown() override {
        // The installed recorder refers to this fixture's `calls`, so it must be gone before the
        // fixture is destroyed.
        seams::OverlayManagerSeam::reset();
        StartupFixture::TearDown();
        // The current client is a plain pointer to a member of this fixture and would dangle after
        // the test. It is cleared last, so the base teardown still finds a client.
        rt::HttpClient::setCurrent(nullptr);
    }

    // The fragment of the settings that sends the object's requests to the test server.
    std::string address() const { return "<deviceSharedObject>" + server.base() + "</deviceSharedObject>"; }

    // Start-up connects the real game host once it has made the controller; this puts
    // recording answers in its place.
    void connectGameHost() {
        // The callbacks capture this fixture. The tests call this after the start-up delay has
        // passed, and a report that came earlier must not be repeated to the new connection.
        host->connectDSOReports({[this] { calls.push_back("onDSOReady"); }, [this] { calls.push_back("onDSOFailed"); }});
    }

    // Runs frames until `done` holds, up to the shared frame cap.
    bool pumpUntil(const std::function<bool()>& done) {
        return rt::test::pumpUntil(loop, done);
    }
    bool settle() {
        // Holds at once when nothing was sent. A flush begun by a reply's handler falls under the
        // same wait: SyncedHandlerTable finds both the fetch and the flush after one call.
        return pumpUntil([&] { return client.activeCount() == 0; });
    }

    // The device's stored values from an earlier run.
    static void storeOnDevice(const std::string& jsonText) {
        // The folder has to exist first, since an output stream creates a file but no directories.
        // The stream is a temporary, so the text is written out and the file closed before
        // start-up reads it.
        rt::AppFolders::current().ensureStorage();
        std::ofstream(rt::AppFolders::current().storage() / "dev-7.json") << jsonText;
    }
    static std::string value(const std::string& key) {
        rt::Value v = DeviceSharedObject::instance()->data()->get(key);
        // The marker keeps a key that is missing apart from one that holds an empty string. The
        // object must have been started, as its instance is used without a check.
        return v.isUndefined() ? "(absent)" : v.toText();
    }
    // What the handlers did; the real game host's answers count as the recording ones.
    Strings handled() const {
        // Filters `calls` and keeps their order. "debug GameWrapper::onDSOReady" from the real
        // game host is cut to "onDSOReady", the same text the recording callback writes, so a test
        // need not know which of the two answered. Lines that match no pattern are dropped.
        Strings out;
        for (const auto& c : calls)
            if (c.rfind("overlays", 0) == 0 || c.rfind("onDSO", 0) == 0 || c == "debug Dump--------------" ||
                c == "debug DSO is offline.  Dumping values.")
                out.push_back(c);
            else if (c.rfind("debug GameWrapper::onDSO", 0) == 0)
                out.push_back(c.substr(std::string("debug GameWrapper::").size()));
        return out;
    }

    std::shared_ptr<rt::FakeExtension> zemo;
    services::testing::DsoServer server;
    // Members are destroyed in reverse order, so the client goes before the server it talks to and
    // before the base fixture's loop it was built on.
    rt::HttpClient client{loop};
};

// No `dso` setting is given, so the handler flushes nothing and the fetch is the one request whose
// headers are checked.
TEST_F(DSOStartup, TheDeviceIdIsLoggedAndTheObjectStartedWithTheRawContext) {
    start(text("ctx", "appebee"), address());
    ASSERT_TRUE(settle());
    EXPECT_TRUE(logged("debug zemo:dev-7"));
    EXPECT_EQ(std::count(nativeLines.begin(), nativeLines.end(), "zemo:dev-7"), 1);
    ASSERT_TRUE(DeviceSharedObject::instance());
    ASSERT_EQ(server.requestCount(), 1u);
    const auto fetch = server.requests()[0];
    EXPECT_EQ(fetch.header("dso-zemo"), "dev-7");
    EXPECT_EQ(fetch.header("dso-package"), "com.example.game");
    // The raw word, not the platform string of the context it names.
    EXPECT_EQ(fetch.header("dso-ctx"), "appebee");
}

// Each row is a complete run with its own stored values, settings and server reply. It is checked
// in four places: the calls made, the values in memory, the body of the flush, and the file on the
// device.
TEST_F(DSOStartup, SyncedHandlerTable) {
    struct Row {
        std::string name;
        std::string settings;
        std::string stored;  // the device's values before the run
        std::string reply;   // the server's first reply
        Strings handled;
        std::vector<std::pair<std::string, std::string>> values;
        bool uploads;  // the handler's flush sends the defaults
    };
    const std::string message = std::string("{\"subObjects\": {\"") + kMessageKey + "\": \"promo.xml\"}}";
    // `dso` lists defaults as "key,value" items parted by semicolons. In the first row the device
    // already holds a=9, so the default a=1 is passed over while b, not stored, becomes 2. The
    // expected calls also fix the order: dump, overlays, then the game host.
    const std::vector<Row> rows = {
        {"defaults keep a stored value", text("dso", "a,1;b,2"), R"({"a": "9"})", R"({"subObjects": {}})",
         {"debug Dump--------------", "onDSOReady"},
         {{"a", "9"}, {"b", "2"}, {kMessageKey, "(absent)"}},
         true},
        {"an item without a comma sets nothing", text("dso", "lone;b,2"), "{}", R"({"subObjects": {}})",
         {"debug Dump--------------", "onDSOReady"},
         {{"lone", "(absent)"}, {"b", "2"}},
         true},
        {"the server's message is shown, then complete", text("dso", "a,1"), "{}", message,
         {"debug Dump--------------", "overlays promo.xml", "onDSOReady"},
         {{kMessageKey, "complete"}},
         true},
        {"a stored complete is passed too", text("dso", "a,1"),
         std::string("{\"") + kMessageKey + "\": \"complete\"}", R"({"subObjects": {}})",
         {"debug Dump--------------", "overlays complete", "onDSOReady"},
         {{kMessageKey, "complete"}},
         true},
        {"clr sets the next run's location", text("dso", "a,1") + text("clr", "true"), "{}", message,
         {"debug Dump--------------", "overlays promo.xml", "onDSOReady"},
         {{kMessageKey, "appgratis.xml"}},
         true},
        {"clr without dso does nothing", text("clr", "true"), "{}", message, {"onDSOReady"},
         {{kMessageKey, "promo.xml"}},
         false},
        {"without dso only the game host hears", "", R"({"a": "9"})", R"({"subObjects": {}})", {"onDSOReady"},
         {{"a", "9"}, {"b", "(absent)"}},
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The framework has already run SetUp once, so each row first takes down the run before
        // it. The last row's run is taken down by the framework.
        TearDown();
        SetUp();
        storeOnDevice(row.stored);
        // The fetch gets the row's reply; the server then keeps what the handler's flush sent.
        const size_t before = server.requestCount();
        // The server lives as long as the fixture, so its count runs on across rows and replies
        // are addressed from `before`. In the second row `before` is 2: request 2 gets the row's
        // reply and request 3 the empty one. The empty reply leaves the handler's own values in
        // place for the checks below.
        server.hold();
        server.release(before, row.reply);
        server.release(before + 1, R"({"subObjects": {}})");
        startAndFinish(text("ctx", "googleplay") + row.settings, address());
        connectGameHost();
        ASSERT_TRUE(settle());
        EXPECT_EQ(handled(), row.handled);
        for (const auto& [key, expected] : row.values) EXPECT_EQ(value(key), expected) << key;
        const auto requests = server.requests();
        // One request is the fetch; the second, if expected, is the handler's flush.
        ASSERT_EQ(requests.size() - before, row.uploads ? 2u : 1u);
        if (!row.uploads) continue;
        // The handler's flush sends what it set and writes it to the device.
        json body = json::parse(requests.back().body, nullptr, false);
        for (const auto& [key, expected] : row.values) {
            if (expected == "(absent)") {
                EXPECT_FALSE(body.contains(key)) << key;
            } else {
                // value() yields an empty string for a missing key, so a key that was not sent
                // fails the comparison.
                EXPECT_EQ(body.value(key, ""), expected) << key;
            }
        }
        std::ifstream file(rt::AppFolders::current().storage() / "dev-7.json");
        json stored = json::parse(file, nullptr, false);
        for (const auto& [key, expected] : row.values) {
            if (expected == "(absent)") continue;
            EXPECT_EQ(stored.value(key, ""), expected) << key;
        }
    }
}

// Three items give three "debug DSO " lines, the one without a comma included.
TEST_F(DSOStartup, DefaultsWriteOneDebugLineEachThenTheDump) {
    storeOnDevice(R"({"a": "9"})");
    startAndFinish(text("ctx", "googleplay") + text("dso", "a,1;lone;b,2"), address());
    ASSERT_TRUE(settle());
    Strings lines = callsStartingWith("debug DSO ");
    EXPECT_EQ(lines.size(), 3u);
    auto dump = std::find(calls.begin(), calls.end(), "debug Dump--------------");
    ASSERT_NE(dump, calls.end());
    // In the dump `a` shows the stored 9 and not the default 1, and the item without a comma has
    // no line because it set nothing.
    EXPECT_EQ(Strings(dump + 1, dump + 4), (Strings{"debug a: 9", "debug s:packageNames: ", "debug b: 2"}));
}

TEST_F(DSOStartup, TheSyncedHandlerRunsOncePerRun) {
    // Every reply, the one to the handler's own flush included, raises another sync.
    server.reply(std::string("{\"subObjects\": {\"") + kMessageKey + "\": \"promo.xml\"}}");
    startAndFinish(text("ctx", "googleplay") + text("dso", "a,1"), address());
    connectGameHost();
    ASSERT_TRUE(settle());
    // This flush is the third request, after the fetch and the handler's own flush. Its reply
    // carries the overlay message again, yet no second dump, overlay call or report may follow.
    DeviceSharedObject::instance()->flush();
    ASSERT_TRUE(settle());
    EXPECT_EQ(server.requestCount(), 3u);
    EXPECT_EQ(handled(), (Strings{"debug Dump--------------", "overlays promo.xml", "onDSOReady"}));
}

// With "skip" the starting line is still logged, but the device id is not written, no object is
// made and no request goes out.
TEST_F(DSOStartup, SkipStartsNothing) {
    startAndFinish(text("ctx", "googleplay") + text("dso", "skip"), address());
    connectGameHost();
    ASSERT_TRUE(settle());
    EXPECT_FALSE(DeviceSharedObject::instance());
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_TRUE(logged("debug Starting DSO with context:googleplay"));
    EXPECT_TRUE(callsStartingWith("debug zemo:").empty());
    EXPECT_EQ(std::count(nativeLines.begin(), nativeLines.end(), "zemo:dev-7"), 0);
    EXPECT_TRUE(handled().empty());
}

TEST_F(DSOStartup, TheDesktopsOfflineReportIsHeardByNobody) {
    startAndFinish(text("ctx", "desktop"), address());
    connectGameHost();
    // This is past the 20 000 ms fetch timeout, so a report raised by that timeout would have
    // shown up too.
    frameAt(30'000);
    EXPECT_TRUE(DeviceSharedObject::instance()->offline());
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_TRUE(handled().empty());
}

TEST_F(DSOStartup, AReportInTheFirstSecondReachesTheGameHostOnceItExists) {
    // Synced long before the one-second wait ends.
    start(text("ctx", "googleplay") + text("dso", "a,1"), address());
    // Uses start() and waits for the dump, so the handler has run while the game host does not
    // exist yet.
    ASSERT_TRUE(pumpUntil([&] { return logged("debug Dump--------------"); }));
    ASSERT_TRUE(settle());
    EXPECT_FALSE(QVGameWrapper::appController);
    // Steps 1 to 4 ran at once; only the game host's call waits.
    EXPECT_EQ(handled(), (Strings{"debug Dump--------------"}));
    EXPECT_EQ(value("a"), "1");
    // The fetch and the handler's flush: the upload does not wait for the game host either.
    EXPECT_EQ(server.requestCount(), 2u);

    frameAt(QVGameWrapper::kStartupDelayMs);
    ASSERT_TRUE(QVGameWrapper::appController);
    connectGameHost();
    EXPECT_EQ(handled(), (Strings{"debug Dump--------------", "onDSOReady"}));
    // Delivered once: a new connection hears nothing old.
    connectGameHost();
    EXPECT_EQ(handled(), (Strings{"debug Dump--------------", "onDSOReady"}));
}

TEST_F(DSOStartup, ATimedOutRequestReportsOfflineAndALateSyncFollowsIt) {
    // No reply within 20 000 ms, by when the game host exists; the reply comes after that.
    server.hold();
    start(text("ctx", "googleplay"), address());
    // The request must have reached the server before the clock jumps. Its reply is held back, so
    // the wait is on the server's count.
    ASSERT_TRUE(pumpUntil([&] { return server.requestCount() == 1; }));
    frameAt(QVGameWrapper::kStartupDelayMs);
    frameAt(DeviceSharedObject::kFetchTimeoutMs);
    const Strings offline = {"debug DSO is offline.  Dumping values.", "debug Dump--------------"};
    // The offline handler dumps the values even without a `dso` setting, unlike the synced one. No
    // recording callbacks are connected yet, so "onDSOFailed" here comes from the real game host's
    // debug line.
    EXPECT_EQ(handled(), (Strings{offline[0], offline[1], "onDSOFailed"}));
    EXPECT_TRUE(logged("debug Manual Timeout triggered.  DSO if offline."));
    connectGameHost();
    EXPECT_EQ(handled(), (Strings{offline[0], offline[1], "onDSOFailed"}));
    // The late reply adds a ready report after the failure; neither the offline lines nor the
    // failure are repeated.
    server.release(0, R"({"subObjects": {}})");
    ASSERT_TRUE(settle());
    EXPECT_EQ(handled(), (Strings{offline[0], offline[1], "onDSOFailed", "onDSOReady"}));
}

TEST_F(DSOStartup, AFailedRequestBeforeTheGameHostExistsIsDeliveredAsAFailure) {
    start(text("ctx", "googleplay"), "<deviceSharedObject>" + services::testing::GameDataServer::refusedBase() +
                                         "</deviceSharedObject>");
    ASSERT_TRUE(settle());
    const Strings offline = {"debug DSO is offline.  Dumping values.", "debug Dump--------------"};
    // The two offline lines appear at once, while the failure itself is kept until the game host
    // can take it.
    EXPECT_EQ(handled(), offline);
    frameAt(QVGameWrapper::kStartupDelayMs);
    connectGameHost();
    EXPECT_EQ(handled(), (Strings{offline[0], offline[1], "onDSOFailed"}));
}

}  // namespace
}  // namespace qvgamewrapper::testing
