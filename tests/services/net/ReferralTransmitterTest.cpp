/*
 * Runs ReferralExtension with a fake native extension and a scripted HTTP server, and checks which
 * of two destinations receive the referral data and what is remembered about it. installReferral()
 * sets the native answers, run() starts the posts and settle() pumps frames until they are done.
 * Accepted deliveries are kept as flags in ".vnxtrans", and these decide what a later launch still
 * has to post. newLaunch() imitates such a restart by dropping the state in memory and keeping the
 * storage folder.
 */
#include "services/net/ReferralTransmitter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "qvgamewrapper/ServiceAddresses.h"
#include "runtime/net/HttpClient.h"
#include "runtime/storage/SharedObjectStore.h"
#include "services/extensions/ReferralExtension.h"
#include "tests/services/ServiceTestSupport.h"
#include "tests/support/PumpFrames.h"
#include "tests/support/ScriptedServer.h"

namespace services {
namespace {

// The two destinations can share one server because they are told apart by path.
constexpr const char* kVnxPath = "/api/logInstall";
constexpr const char* kAppebeePath = "/web_services/google_play_notification.php";

class ReferralTransmitterTest : public ::testing::Test {
protected:
    ReferralTransmitterTest() {
        newLaunch();
        useAddresses(server.base(), server.base());
    }
    // Extension state, addresses and the current store are process-wide and would otherwise carry
    // over into the next test.
    ~ReferralTransmitterTest() override {
        ReferralExtension::reset();
        qvgamewrapper::ServiceAddresses::reset();
        rt::SharedObjectStore::setCurrent(nullptr);
    }

    // The two addresses are separate parameters so that a test can refuse one destination while
    // the other still answers.
    static void useAddresses(const std::string& gameData, const std::string& appebee) {
        ASSERT_TRUE(qvgamewrapper::ServiceAddresses::load("<application><services><gameData>" + gameData +
                                                          "</gameData><appebee>" + appebee +
                                                          "</appebee></services></application>"));
    }
    // A fresh start of the application over the same storage folder.
    void newLaunch() {
        ReferralExtension::reset();
        rt::SharedObjectStore::setCurrent(std::make_shared<rt::SharedObjectStore>(storage.path()));
    }
    // The caller must keep the returned pointer for as long as the extension is needed, because
    // the registry does not keep it alive. The getReferral answer is a flat list in which keys and
    // values alternate: "raw_referrer" has the value "a=b&c" and "utm_source" has "x".
    std::shared_ptr<rt::FakeExtension> installReferral(const std::string& tag) {
        auto fake = runtime.install("com.vnx.extensions.referral", "SampleExtension");
        fake->answer("getDeviceID", rt::Value("ref-dev-9"));
        fake->answer("getPackageName", rt::Value("air.com.example.game"));
        fake->answer("getReferralTag", rt::Value(tag));
        fake->answer("getReferral", rt::Value(rt::ValueList{rt::Value("raw_referrer"), rt::Value("a=b&c"),
                                                            rt::Value("utm_source"), rt::Value("x")}));
        return fake;
    }
    // One more frame runs after the last transfer, so work left for the next frame is done before
    // a test checks the result.
    void settle() {
        ASSERT_TRUE(rt::test::pumpUntil(runtime.loop, [&] { return client.activeCount() == 0; }));
        runtime.loop.runFrame();
    }
    // What ".vnxtrans" holds on the device: none when there is no file.
    std::optional<std::string> record() const {
        if (!storage.exists(".vnxtrans.json")) return std::nullopt;
        // A new store reads the file from disk, so flags that exist only in the current store's
        // memory do not count. A file with neither flag gives an empty text, which differs from no
        // file at all.
        rt::SharedObjectStore fresh(storage.path());
        auto so = fresh.open(".vnxtrans");
        std::string out;
        for (const char* name : {"vnx", "appebee"})
            if (so->data()->get(name) == rt::Value(true)) out += std::string(out.empty() ? "" : " ") + name;
        return out;
    }

    rt::test::ScriptedServer server;
    testing::TempStorage storage;
    testing::NetworkRuntime runtime;
    rt::HttpClient& client = runtime.client;
};

TEST_F(ReferralTransmitterTest, EachDestinationIsPostedUntilItAcceptsTheData) {
    struct Case {
        const char* name;
        bool extension;
        std::string tag;
        rt::test::ScriptedServer::Reply vnxReply;
        rt::test::ScriptedServer::Reply appebeeReply;
        bool appebeeRefused;
        size_t vnxPosts, appebeePosts;
        std::optional<std::string> record;
    };
    // The first destination accepts with the exact body "true", so "true\n" and "false" both leave
    // it undelivered. The second is posted to only when the tag is "appebee", and status 500
    // counts as a refusal even with the body "ok". A refused connection shows 0 posts because
    // nothing reaches the server. When neither accepts, no record file is written.
    const std::vector<Case> cases = {
        {"no extension", false, "appebee", {"true"}, {"ok"}, false, 0, 0, std::nullopt},
        {"both accept", true, "appebee", {"true"}, {"ok"}, false, 1, 1, "vnx appebee"},
        {"other tag", true, "other", {"true"}, {"ok"}, false, 1, 0, "vnx"},
        {"null tag", true, "null", {"true"}, {"ok"}, false, 1, 0, "vnx"},
        {"line end and error status", true, "appebee", {"true\n"}, {"ok", 500}, false, 1, 1, std::nullopt},
        {"refused connection", true, "appebee", {"false"}, {"ok"}, true, 1, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A server for each case starts the request counts at zero. It hides the fixture's server,
        // so the addresses have to be loaded again below.
        rt::test::ScriptedServer perCase;
        rt::ExtensionRegistry::instance().clear();
        // Flags left by the previous case would suppress this case's posts, so the file goes
        // before newLaunch() sets up a new store.
        std::filesystem::remove(storage.path() / ".vnxtrans.json");
        newLaunch();
        useAddresses(perCase.base(), c.appebeeRefused ? rt::test::ScriptedServer::refusedBase() : perCase.base());
        perCase.reply(kVnxPath, c.vnxReply);
        perCase.reply(kAppebeePath, c.appebeeReply);
        std::shared_ptr<rt::FakeExtension> fake;  // the registry holds extensions weakly
        if (c.extension) fake = installReferral(c.tag);
        ReferralExtension::run("android");
        settle();
        EXPECT_EQ(perCase.requestsTo(kVnxPath).size(), c.vnxPosts);
        EXPECT_EQ(perCase.requestsTo(kAppebeePath).size(), c.appebeePosts);
        EXPECT_EQ(record(), c.record);
    }
}

// The first launch delivers to vnx and gets status 500 from appebee, so the second launch posts to
// appebee alone. That makes 1 + 2 = 3 requests, and the third launch adds none and leaves the file
// unchanged.
TEST_F(ReferralTransmitterTest, ASecondLaunchPostsOnlyWhatWasNotDelivered) {
    server.reply(kVnxPath, "true");
    server.reply(kAppebeePath, "error", 500);
    auto fake = installReferral("appebee");
    ReferralExtension::run("android");
    settle();
    EXPECT_EQ(record(), "vnx");

    newLaunch();
    // An empty body is accepted here, so for this destination the status decides and not the text.
    server.reply(kAppebeePath, "");
    ReferralExtension::run("android");
    settle();
    EXPECT_EQ(server.requestsTo(kVnxPath).size(), 1u);
    EXPECT_EQ(server.requestsTo(kAppebeePath).size(), 2u);
    EXPECT_EQ(record(), "vnx appebee");

    newLaunch();
    const std::string before = storage.read(".vnxtrans.json");
    ReferralExtension::run("android");
    settle();
    EXPECT_EQ(server.requestCount(), 3u);
    EXPECT_EQ(storage.read(".vnxtrans.json"), before);
}

TEST_F(ReferralTransmitterTest, TheFormCarriesTheFiveFieldsEncodedTwiceAndTheReferralKeysOnce) {
    server.reply(kVnxPath, "true");
    auto fake = installReferral("");
    ReferralExtension::run("android");
    settle();
    auto posts = server.requestsTo(kVnxPath);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].method, "POST");
    // In "a=b&c" the first encoding turns "=" into "%3D" and "&" into "%26"; the second encodes
    // the percent signs, giving "%253D" and "%2526". The same value under "ref_raw_referrer" is
    // encoded once. An empty tag is still sent as an empty field.
    EXPECT_EQ(posts[0].body,
              "package_name=air.com.example.game&device_id=ref-dev-9&referral_tag=&referral_data=a%253Db%2526c"
              "&context=android&ref_raw_referrer=a%3Db%26c&ref_utm_source=x");
}

// A native call that fails does not stop the post: each field gets a substitute, and a failed
// getReferral shows up as "ref_transmitted" with the value "false". The context comes from the
// argument of run(), not from the extension.
TEST_F(ReferralTransmitterTest, FailingCallsPostTheirFallbacks) {
    server.reply(kVnxPath, "true");
    auto fake = runtime.install("com.vnx.extensions.referral", "SampleExtension");
    for (const char* call : {"getDeviceID", "getPackageName", "getReferral", "getReferralTag"})
        fake->fail(call, "native failure");
    ReferralExtension::run("amazon");
    settle();
    auto posts = server.requestsTo(kVnxPath);
    ASSERT_EQ(posts.size(), 1u);
    const auto& p = posts[0].params;
    auto field = [&](const std::string& name) {
        auto it = p.find(name);
        return it == p.end() ? std::string("(absent)") : it->second;
    };
    EXPECT_EQ(field("device_id"), "x100000-00000000");
    // The first encoding keeps "(" and ")", so the form's decoding gives the fallbacks back.
    EXPECT_EQ(field("package_name"), "unknown(2)");
    EXPECT_EQ(field("referral_tag"), "unknown(2)");
    EXPECT_EQ(field("ref_transmitted"), "false");
    EXPECT_EQ(field("context"), "amazon");
}

TEST_F(ReferralTransmitterTest, TheLogFollowsEachTransmitterWhileLoggingIsOn) {
    server.reply(kVnxPath, "nope");
    auto fake = installReferral("other");
    ReferralExtension::setLoggingEnabled(true);
    ReferralExtension::run("android");
    settle();
    // Both transmitters start, and the tag mismatch is found, before the reply from vnx is
    // handled, so its "Bad return" line comes last although vnx started first. Entries are joined
    // by line ends, with none after the last.
    EXPECT_EQ(ReferralExtension::getLog(),
              "Running transmitter for vnx\n"
              "Running transmitter for appebee\n"
              "Referral tag mismatch: other vs appebee for appebee\n"
              "Bad return from server for vnx");
}

}  // namespace
}  // namespace services
