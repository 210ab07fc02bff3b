/*
 * Drives DeviceSharedObject against a local HTTP server and checks what ends up in memory, on
 * disk, in the requests and in the debug log. A test prepares the storage folder and the server's
 * reply, then calls start(), which prefetches and attaches the event listeners. Replies are merged
 * and events recorded while frames run, so settle(), untilRequests() and pumpUntil() come before
 * the checks. The instance, store, client, addresses and debug observer are process-wide, so the
 * fixture sets them up and clears them around each test. Tests about ordering hold the server and
 * release replies by arrival index.
 */
#include "services/net/DeviceSharedObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "qvgamewrapper/QVGameWrapper.h"
#include "qvgamewrapper/ServiceAddresses.h"
#include "runtime/core/Trace.h"
#include "runtime/net/HttpClient.h"
#include "runtime/storage/SharedObjectStore.h"
#include "services/wrappertools/WrapperTools.h"
#include "services/wrappertools/ZEMO.h"
#include "tests/services/ServiceTestSupport.h"
#include "tests/services/apis/GameDataServer.h"
#include "tests/services/net/DsoServer.h"
#include "tests/support/PumpFrames.h"

namespace services {
namespace {

using json = nlohmann::json;
using Strings = std::vector<std::string>;

// Holds one storage folder, one server and one event record per test. A test that needs several
// application starts calls newRun() in between, which keeps the folder and the server but drops
// the instance and its data in memory.
class DeviceSharedObjectTest : public ::testing::Test {
protected:
    // Held requests wait for the test to release them, and on a loaded machine the frames in
    // between can take seconds (every merge and flush syncs the storage to disk). A transfer
    // time-out would then end a held request as a failure no case asked for, so none comes
    // within a test; a broken case still ends at pumpUntil's cap.
    static constexpr double kNoTimeOutMs = 24 * 60 * 60 * 1000.0;

    // The client is built on runtime.loop, so runtime has to stay declared above it. The observer
    // captures this fixture, which is why the destructor has to take it away again.
    DeviceSharedObjectTest() : client(runtime.loop) {
        client.setTimeouts({kNoTimeOutMs, kNoTimeOutMs});
        rt::HttpClient::setCurrent(&client);
        newRun();
        useAddress(server.base());
        qvgamewrapper::QVGameWrapper::setDebugObserver([this](const std::string& line) { debugLines.push_back(line); });
    }
    // The body runs before the members are destroyed, so the global pointers to the client and the
    // store, and the observer that writes to debugLines, are gone before what they refer to.
    // Without this the next test would also start with this one's instance and addresses.
    ~DeviceSharedObjectTest() override {
        DeviceSharedObject::reset();
        WrapperTools::reset();
        ZEMO::reset();
        qvgamewrapper::QVGameWrapper::setDebugObserver(nullptr);
        qvgamewrapper::ServiceAddresses::reset();
        rt::SharedObjectStore::setCurrent(nullptr);
        rt::HttpClient::setCurrent(nullptr);
    }

    // What a new start of the application sees: the storage folder as the last run left it.
    void newRun() {
        DeviceSharedObject::reset();
        WrapperTools::reset();
        ZEMO::reset();
        rt::SharedObjectStore::setCurrent(std::make_shared<rt::SharedObjectStore>(storage.path()));
    }

    // The assertion sits in a void helper because a fatal gtest assertion returns from its
    // function, which a constructor does not allow. A failure here ends this helper and leaves the
    // caller running.
    static void useAddress(const std::string& base) {
        ASSERT_TRUE(qvgamewrapper::ServiceAddresses::load("<application><services><deviceSharedObject>" + base +
                                                          "</deviceSharedObject></services></application>"));
    }

    // Makes the instance and records its two events from the start.
    DeviceSharedObject& start(const std::string& id = "dev-1", const std::string& context = "googleplay") {
        DeviceSharedObject::prefetch(id, "com.example.game", context);
        DeviceSharedObject& dso = *DeviceSharedObject::instance();
        // Listeners can be attached only once the instance exists, so an event raised inside
        // prefetch() itself is not recorded. The desktop test relies on this: the object is
        // already offline while events is still empty.
        for (const char* type : {DeviceSharedObject::EVENT_SYNCED, DeviceSharedObject::EVENT_OFFLINE})
            dso.addEventListener(type, [this](rt::Event& e) { events.push_back(e.type()); });
        return dso;
    }

    // Runs frames until `done` holds, up to the shared frame cap.
    bool pumpUntil(const std::function<bool()>& done) {
        return rt::test::pumpUntil(runtime.loop, done);
    }
    // Waits until the client has no transfer left. A held request counts as active, so every held
    // request must be released first, or this runs to the frame cap and returns false.
    bool settle() {
        return pumpUntil([&] { return client.activeCount() == 0; });
    }
    // The server counts a request when it arrives, before it is answered, so this works while
    // replies are held. Once untilRequests(n) is true, the replies with index 0 to n - 1 can be
    // released for requests that are known to have been sent.
    bool untilRequests(size_t n) {
        return pumpUntil([&] { return server.requestCount() >= n; });
    }

    // An undefined value becomes "(absent)", which keeps a missing key apart from one that holds
    // an empty text.
    static std::string text(const rt::Value& v) { return v.isUndefined() ? "(absent)" : v.toText(); }
    std::string key(const std::string& name) const { return text(DeviceSharedObject::instance()->data()->get(name)); }
    // Reads the file itself and not the live data, so a test can tell a change in memory from one
    // that was written. Parsing is set not to throw; a broken file gives a discarded json value.
    json storedFile(const std::string& name) const { return json::parse(storage.read(name + ".json"), nullptr, false); }

    testing::TempStorage storage;
    testing::DsoServer server;
    testing::QuietRuntime runtime;
    rt::HttpClient client;
    rt::TraceCapture capture;
    Strings debugLines;
    Strings events;
};

// The file holds a=0 and b=2 and the reply names a=1, so the merge must give a=1 and b=2: it goes
// key by key and does not replace the whole object.
TEST_F(DeviceSharedObjectTest, ServerValuesWinAndLocalKeysTheReplyDoesNotNameStay) {
    storage.write("dev-1.json", R"({"a": "0", "b": "2"})");
    server.reply(R"({"subObjects": {"a": "1"}})");
    DeviceSharedObject& dso = start();
    ASSERT_TRUE(settle());

    EXPECT_EQ(events, Strings{"dso_synced"});
    EXPECT_TRUE(dso.synced());
    EXPECT_FALSE(dso.offline());
    EXPECT_FALSE(dso.fetchTimeoutRunning());
    EXPECT_EQ(key("a"), "1");
    EXPECT_EQ(key("b"), "2");
    // The reply had no "packageNames", yet after a merge the optional is set and holds an empty
    // list. An unset optional means that nothing has been merged so far.
    ASSERT_TRUE(dso.getPackageNames().has_value());
    EXPECT_TRUE(dso.getPackageNames()->empty());
    // The merge is written to the device.
    json file = storedFile("dev-1");
    EXPECT_EQ(file["a"], "1");
    EXPECT_EQ(file["s:packageNames"], json::array());

    ASSERT_EQ(server.requestCount(), 1u);
    const auto get = server.requests()[0];
    EXPECT_EQ(get.method, "GET");
    EXPECT_EQ(get.target, "/");
}

TEST_F(DeviceSharedObjectTest, EveryRequestCarriesTheThreeHeadersAndIsDumpedFirst) {
    DeviceSharedObject& dso = start();
    ASSERT_TRUE(settle());
    // Each of the next three calls sends an upload of its own, which makes four requests with the
    // fetch. The name given to setDirty() has no effect on the body: all three carry the full
    // data, {"score": 12}.
    dso.setProperty("score", rt::Value(12));
    dso.setDirty("ignored");
    dso.flush();
    ASSERT_TRUE(settle());

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 4u);
    for (const auto& r : requests) {
        SCOPED_TRACE(r.method);
        EXPECT_EQ(r.header("dso-zemo"), "dev-1");
        EXPECT_EQ(r.header("dso-package"), "com.example.game");
        EXPECT_EQ(r.header("dso-ctx"), "googleplay");
    }
    EXPECT_EQ(requests[0].method, "GET");
    for (size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(requests[i].method, "POST");
        // No content type of its own: the runtime's default stays.
        EXPECT_EQ(requests[i].header("Content-Type"), "application/x-www-form-urlencoded");
        // The merge has put "s:packageNames" into the data by now, so an exact match also shows
        // that this key is left out of uploads.
        EXPECT_EQ(json::parse(requests[i].body, nullptr, false), json({{"score", 12}}));
    }

    const Strings getDump = {"|-----------------------",
                             "| DUMPING DSO REQUEST",
                             "|-----------------------",
                             "| URI:     " + server.base() + "/",
                             "| Method:  GET",
                             "| Headers: (3 total)",
                             "|          dso-zemo: dev-1",
                             "|          dso-package: com.example.game",
                             "|          dso-ctx: googleplay",
                             "|-----------------------"};
    // Four requests with ten lines each give 40 lines, so a dump has the same length for GET and
    // POST. The second dump starts at index 10 and its method line is the fifth, hence index 14
    // below.
    ASSERT_EQ(debugLines.size(), 4 * getDump.size());
    EXPECT_EQ(Strings(debugLines.begin(), debugLines.begin() + 10), getDump);
    EXPECT_EQ(debugLines[14], "| Method:  POST");
}

TEST_F(DeviceSharedObjectTest, ServerSettingsAndPackageNamesComeOnlyFromTheServer) {
    server.reply(
        R"({"subObjects": {"k": "v"}, "serverSettings": {"interval": "30", "off": true}, "packageNames": ["com.a", 7]})");
    DeviceSharedObject& dso = start();
    ASSERT_TRUE(settle());
    EXPECT_EQ(text(dso.getServerSetting("interval")), "30");
    EXPECT_EQ(text(dso.getServerSetting("off")), "true");
    EXPECT_EQ(text(dso.getServerSetting("missing")), "(absent)");
    // List entries that are not strings are turned into text, so the number 7 comes back as "7".
    EXPECT_EQ(dso.getPackageNames(), (Strings{"com.a", "7"}));

    // Keys of both server classes, also when written here, never leave the device.
    dso.data()->set("s.local", rt::Value("x"));
    dso.data()->set("s:mine", rt::Value("y"));
    // The excluded classes are marked by two characters, "s." and "s:". A key that merely starts
    // with "s" is ordinary data and must be uploaded.
    dso.data()->set("sx", rt::Value("ordinary"));
    dso.flush();
    ASSERT_TRUE(settle());
    ASSERT_EQ(server.requestCount(), 2u);
    EXPECT_EQ(json::parse(server.requests()[1].body, nullptr, false), json({{"k", "v"}, {"sx", "ordinary"}}));
}

TEST_F(DeviceSharedObjectTest, BeforeTheFirstMergeThereAreNoPackageNames) {
    // Holding has to start before the prefetch, or the server could answer at once and the state
    // before the first merge could not be observed.
    server.hold();
    DeviceSharedObject& dso = start();
    EXPECT_FALSE(dso.getPackageNames().has_value());
    EXPECT_FALSE(dso.synced());
    EXPECT_TRUE(dso.fetchTimeoutRunning());
    ASSERT_TRUE(untilRequests(1));
    server.release(0, R"({"subObjects": {}})");
    ASSERT_TRUE(settle());
}

// The "desktop" context decides inside prefetch() that the object is offline, without a request
// and without starting the fetch timeout. Stored keys can still be read.
TEST_F(DeviceSharedObjectTest, DesktopSendsNothingAndGoesOfflineBeforeAnyoneListens) {
    storage.write("dev-1.json", R"({"kept": "yes"})");
    DeviceSharedObject& dso = start("dev-1", "desktop");
    EXPECT_TRUE(dso.offline());
    EXPECT_FALSE(dso.fetchTimeoutRunning());
    // Moves well past the 20,000 ms limit used for a fetch, so a timer that had been started by
    // mistake would show up as an event.
    runtime.clock.advance(30'000);
    for (int i = 0; i < 5; ++i) runtime.loop.runFrame();
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(key("kept"), "yes");
}

TEST_F(DeviceSharedObjectTest, TimeOutGoesOfflineOnceAndALaterReplyIsStillMerged) {
    server.hold();
    DeviceSharedObject& dso = start();
    ASSERT_TRUE(untilRequests(1));
    // The limit is inclusive: at 19,999 ms nothing has happened, at 20,000 ms the next frame
    // raises the offline event. The time is set by hand, so real waiting in untilRequests() does
    // not count towards it.
    runtime.clock.set(19'999);
    runtime.loop.runFrame();
    EXPECT_TRUE(events.empty());
    runtime.clock.set(20'000);
    runtime.loop.runFrame();
    EXPECT_EQ(events, Strings{"dso_offline"});
    EXPECT_EQ(debugLines.back(), "Manual Timeout triggered.  DSO if offline.");
    EXPECT_TRUE(dso.offline());

    // Going offline does not cancel the request. Its reply is merged as usual and raises the
    // synced event after the offline one.
    server.release(0, R"({"subObjects": {"late": "merged"}})");
    ASSERT_TRUE(settle());
    EXPECT_EQ(events, (Strings{"dso_offline", "dso_synced"}));
    EXPECT_EQ(key("late"), "merged");
    EXPECT_TRUE(dso.synced());
}

TEST_F(DeviceSharedObjectTest, AReplyThatCannotBeMergedWholeIsAFailedRequest) {
    struct Row {
        std::string reply;
        std::string error;
    };
    // Several rows carry a valid a=1 next to one malformed part. Since a must still be "0"
    // afterwards, the whole reply has to be checked before its first key is merged. The last row
    // is one byte over the limit; its blanks are not JSON either, so the expected text shows that
    // the length is what gets reported.
    const std::vector<Row> rows = {
        {"<html>busy</html>", "Error: reply is not JSON"},
        {R"({"subObjects": {"a": "1")", "Error: reply is not JSON"},
        {R"({"subObjects": 5})", R"(Error: "subObjects" is not an object)"},
        {R"({"subObjects": {"a": "1"}, "packageNames": "com.a"})", R"(Error: "packageNames" is not a list)"},
        {R"({"subObjects": {"a": "1"}, "serverSettings": [1]})", R"(Error: "serverSettings" is not an object)"},
        {std::string(DeviceSharedObject::kMaxReplyBytes + 1, ' '), "Error: reply longer than"},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].error);
        // Each row gets a new run and a device id of its own, so no row starts from the data or
        // events of the one before.
        newRun();
        events.clear();
        const std::string id = "dev-fail-" + std::to_string(i);
        storage.write(id + ".json", R"({"a": "0"})");
        server.reply(rows[i].reply);
        DeviceSharedObject& dso = start(id);
        ASSERT_TRUE(settle());
        EXPECT_EQ(events, Strings{"dso_offline"});
        EXPECT_FALSE(dso.synced());
        EXPECT_EQ(key("a"), "0");
        EXPECT_EQ(key("s:packageNames"), "(absent)");
        // The bad data came from the server, so the stored file must not be set aside as corrupt.
        EXPECT_FALSE(storage.exists(id + ".json.corrupt-1"));
        EXPECT_NE(capture.traceText().find(rows[i].error), std::string::npos);
    }
}

// Valid JSON without "subObjects" is a third outcome, neither a merge nor a failed request. The
// text of the reply is traced and the timeout stops, so even 60,000 ms later no offline event
// follows.
TEST_F(DeviceSharedObjectTest, AReplyWithoutSubObjectsChangesNothingAndRaisesNothing) {
    server.reply(R"({"status": "unknown device"})");
    DeviceSharedObject& dso = start();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(capture.contains(R"(API Error: {"status": "unknown device"})"));
    EXPECT_FALSE(dso.fetchTimeoutRunning());
    runtime.clock.advance(60'000);
    runtime.loop.runFrame();
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(dso.synced());
    EXPECT_FALSE(dso.offline());
}

TEST_F(DeviceSharedObjectTest, ASecondPrefetchOfTheSameDeviceReusesItsStorageAndSendsNothing) {
    DeviceSharedObject& first = start();
    ASSERT_TRUE(settle());
    // This key is set after the sync and not flushed. Finding it through the second instance shows
    // that the data in memory is shared and not read again from the file.
    first.data()->set("here", rt::Value("before"));
    auto firstData = first.data();

    // The first start recorded its synced event; clearing it lets the final check speak for the
    // second instance alone.
    events.clear();
    DeviceSharedObject& second = start();
    EXPECT_NE(&first, &second);
    EXPECT_EQ(second.data(), firstData);
    EXPECT_EQ(key("here"), "before");
    EXPECT_FALSE(second.fetchTimeoutRunning());
    runtime.clock.advance(30'000);
    ASSERT_TRUE(settle());
    for (int i = 0; i < 5; ++i) runtime.loop.runFrame();
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_TRUE(events.empty());
}

TEST_F(DeviceSharedObjectTest, SetPropertyUploadsButOnlyFlushWritesTheDevice) {
    DeviceSharedObject& dso = start();
    ASSERT_TRUE(settle());
    // The merged fetch wrote the file; hold the next replies so no merge writes it again.
    server.hold();
    dso.setProperty("level", rt::Value("3"));
    ASSERT_TRUE(untilRequests(2));
    EXPECT_EQ(json::parse(server.requests()[1].body, nullptr, false), json({{"level", "3"}}));
    EXPECT_FALSE(storedFile("dev-1").contains("level"));

    // The file is written although the server is still holding the reply, so the result of flush()
    // tells about the device storage and not about the upload.
    EXPECT_EQ(dso.flush(), rt::FlushStatus::Flushed);
    EXPECT_EQ(storedFile("dev-1")["level"], "3");
    ASSERT_TRUE(untilRequests(3));
    EXPECT_EQ(server.requests()[2].method, "POST");
    server.release(1, R"({"subObjects": {}})");
    server.release(2, R"({"subObjects": {}})");
    ASSERT_TRUE(settle());

    // clear() keeps every key.
    dso.clear();
    EXPECT_EQ(key("level"), "3");
}

// Both calls throw a ScriptError with a fixed text. ADD_FAILURE is reached only when the call
// returns normally.
TEST_F(DeviceSharedObjectTest, ConnectAndSendAreUnavailable) {
    DeviceSharedObject& dso = start("dev-1", "desktop");
    try {
        dso.connect("rtmp://host");
        ADD_FAILURE() << "connect did not fail";
    } catch (const rt::ScriptError& e) {
        EXPECT_STREQ(e.what(), "connect() is unavailable for the DeviceSharedObject class");
    }
    try {
        dso.send({rt::Value("x")});
        ADD_FAILURE() << "send did not fail";
    } catch (const rt::ScriptError& e) {
        EXPECT_STREQ(e.what(), "send() is unavailable for the DeviceSharedObject class");
    }
}

// A reply counts by when its request was sent, not by when it arrives. The upload is request 2 and
// is merged first, so the reply to request 1 is dropped whole, including "other", which conflicts
// with nothing.
TEST_F(DeviceSharedObjectTest, AReplyToARequestSentBeforeTheLastMergedOneIsDropped) {
    server.hold();
    DeviceSharedObject& dso = start();
    ASSERT_TRUE(untilRequests(1));  // the fetch
    dso.data()->set("k", rt::Value("local"));
    dso.flush();
    ASSERT_TRUE(untilRequests(2));  // the upload, sent after the fetch

    server.release(1, R"({"subObjects": {"k": "from upload"}})");
    // The newer reply must be merged before the older one is released; otherwise the two could
    // arrive in either order. Release indexes start at 0, while the numbers in the trace start at
    // 1.
    ASSERT_TRUE(pumpUntil([&] { return events.size() == 1; }));
    server.release(0, R"({"subObjects": {"k": "from fetch", "other": "from fetch"}})");
    ASSERT_TRUE(settle());

    EXPECT_EQ(events, Strings{"dso_synced"});
    EXPECT_EQ(key("k"), "from upload");
    EXPECT_EQ(key("other"), "(absent)");
    EXPECT_TRUE(capture.contains("DSO: dropped the reply to request 1, sent before the last merged request 2"));
}

TEST_F(DeviceSharedObjectTest, AKeyWrittenAfterARequestWasSentKeepsItsLocalValue) {
    storage.write("dev-1.json", R"({"k": "stored", "j": "stored"})");
    server.hold();
    DeviceSharedObject& dso = start();
    ASSERT_TRUE(untilRequests(1));
    // These writes must follow the arrival of the fetch. The merge then keeps k and n, which
    // changed after the request was sent, and takes j and m, which did not.
    dso.data()->set("k", rt::Value("newer"));
    dso.data()->set("n", rt::Value("new key"));
    server.release(0, R"({"subObjects": {"k": "server", "j": "server", "n": "server", "m": "server"}})");
    ASSERT_TRUE(pumpUntil([&] { return !events.empty(); }));
    EXPECT_EQ(key("k"), "newer");
    EXPECT_EQ(key("n"), "new key");
    EXPECT_EQ(key("j"), "server");
    EXPECT_EQ(key("m"), "server");

    // Replies merged in send order are no local writes for each other: the later upload's reply
    // wins over what the earlier one merged.
    dso.flush();
    ASSERT_TRUE(untilRequests(2));
    dso.flush();
    // Both uploads are sent before either is answered, so "first" is merged while the second
    // request is already on its way. If that merge counted as a local write, "second" would be
    // refused.
    ASSERT_TRUE(untilRequests(3));
    server.release(1, R"({"subObjects": {"j": "first"}})");
    ASSERT_TRUE(pumpUntil([&] { return events.size() == 2; }));
    server.release(2, R"({"subObjects": {"j": "second"}})");
    ASSERT_TRUE(settle());
    EXPECT_EQ(events.size(), 3u);
    EXPECT_EQ(key("j"), "second");
}

TEST_F(DeviceSharedObjectTest, TransportErrorsGoOfflineOnce) {
    useAddress(testing::GameDataServer::refusedBase());
    DeviceSharedObject& dso = start();
    ASSERT_TRUE(settle());
    EXPECT_EQ(events, Strings{"dso_offline"});
    EXPECT_TRUE(capture.contains("DSO: IO Error event: "));
    // A second failure while already offline raises no further event, so the record still holds
    // one entry.
    dso.flush();
    ASSERT_TRUE(settle());
    EXPECT_EQ(events, Strings{"dso_offline"});

    // An error status is a transport error too.
    newRun();
    events.clear();
    useAddress(server.base());
    server.reply("{}", 500);
    start("dev-2");
    ASSERT_TRUE(settle());
    EXPECT_EQ(events, Strings{"dso_offline"});
}

// Unlike the desktop case, this failure is delivered on the next frame and not inside prefetch(),
// so the listeners attached by start() do receive it. The request is still dumped, with an empty
// base in front of "/", although nothing reaches the server.
TEST_F(DeviceSharedObjectTest, WithoutAnAddressEveryRequestFailsOnALaterFrame) {
    qvgamewrapper::ServiceAddresses::reset();
    DeviceSharedObject& dso = start();
    EXPECT_FALSE(dso.offline());
    runtime.loop.runFrame();
    EXPECT_EQ(events, Strings{"dso_offline"});
    EXPECT_TRUE(capture.contains("DSO: IO Error event: no address"));
    EXPECT_EQ(debugLines[3], "| URI:     /");
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(DeviceSharedObjectTest, FallbackDeviceIdsUseThisInstallsOwnIdAcrossRuns) {
    // "unknown" and the empty id both lead to the id kept in ".uniqid". The second pass is a new
    // run over the same folder, so it reuses the id that the first pass stored.
    for (const std::string fallback : {"unknown", ""}) {
        SCOPED_TRACE("device id \"" + fallback + "\"");
        newRun();
        DeviceSharedObject& dso = start(fallback);
        ASSERT_TRUE(settle());
        const std::string install = storage.read(".uniqid");
        ASSERT_GE(install.size(), 128u);
        // The install id takes the place of the fallback in three places: the object's own id, the
        // storage name and the request header.
        EXPECT_EQ(dso.zemo(), install);
        EXPECT_EQ(dso.storageName(), install);
        EXPECT_EQ(server.requests().back().header("dso-zemo"), install);
        dso.data()->set("from " + fallback, rt::Value("kept"));
        dso.flush();
        ASSERT_TRUE(settle());
    }
    // A later run finds both keys in the one storage of this install.
    newRun();
    start("");
    ASSERT_TRUE(settle());
    EXPECT_EQ(key("from unknown"), "kept");
    EXPECT_EQ(key("from "), "kept");
    // The device-id facade itself keeps its fallback.
    EXPECT_EQ(ZEMO::getZEMO(), "unknown");
}

// A refused character becomes "_" and its two hex digits, so ":" gives "_3A" and "/" gives "_2F".
// A dot inside a name stays, but a leading dot and both dots of ".." become "_2E", which keeps an
// id from naming a hidden file or a parent folder.
TEST(DeviceSharedObjectNameTest, IdsTheStorageRefusesGetANameItAccepts) {
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"A1b2-C3", "A1b2-C3"},
        {"with.dots_and-dash", "with.dots_and-dash"},
        {"aa:bb:cc", "aa_3Abb_3Acc"},
        {".hidden", "_2Ehidden"},
        {"a/../b", "a_2F_2E_2E_2Fb"},
    };
    for (const auto& [id, name] : rows) {
        EXPECT_EQ(DeviceSharedObject::storageNameFor(id), name) << id;
        EXPECT_TRUE(rt::SharedObjectStore::validName(name)) << name;
    }
}

TEST_F(DeviceSharedObjectTest, DumpWritesEveryKey) {
    storage.write("dev-1.json", R"({"a": "1", "n": 2})");
    // With the desktop context no reply is merged, so "s:packageNames" is not added and the dump
    // holds just the two stored keys.
    DeviceSharedObject& dso = start("dev-1", "desktop");
    debugLines.clear();
    dso.dump();
    EXPECT_EQ(debugLines, (Strings{"Dump--------------", "a: 1", "n: 2"}));
}

}  // namespace
}  // namespace services
