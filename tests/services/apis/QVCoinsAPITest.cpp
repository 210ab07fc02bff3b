/*
 * Plays the coin service with a scripted local server and checks the addresses, callbacks and
 * stored state of the static QVCoinsAPI client. A login reply supplies the hash and device id that
 * later calls carry, and a successful login goes on to fetch the balance and the app list.
 * Transfers and install grants build on that state. Requests progress as frames are run, so a test
 * sends, settles, and then reads the server's record and the client's state. That state outlives a
 * test, so the fixture resets it on both sides.
 */
#include "services/apis/QVCoinsAPI.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "qvgamewrapper/ServiceAddresses.h"
#include "runtime/core/Trace.h"
#include "runtime/net/HttpClient.h"
#include "services/wrappertools/WrapperTools.h"
#include "tests/services/ServiceTestSupport.h"
#include "tests/support/PumpFrames.h"
#include "tests/support/ScriptedServer.h"

namespace services {
namespace {

using json = nlohmann::json;

// The device_id differs from the "zemo-1" that the tests log in with, so later addresses show that
// the client uses the id from the reply and not the one it sent.
constexpr const char* kLogin = R"({"auth_hash":"H4shS3cret","username":"u","device_id":"dev-7f3a"})";

class QVCoinsAPITest : public ::testing::Test {
protected:
    // Scripts the replies that a login and its two follow-up requests need. A test that wants
    // another answer replaces the reply for that one path.
    QVCoinsAPITest() {
        QVCoinsAPI::reset();
        EXPECT_TRUE(qvgamewrapper::ServiceAddresses::load("<application><services><coins>" + server.base() +
                                                          "</coins></services></application>"));
        server.reply("/api/loginFromDevice", kLogin);
        server.reply("/api/balance", R"([{"currency_id":"gold","amount":5}])");
        server.reply("/api/getInstalledApps", R"([{"app_id":"other.app"}])");
    }
    ~QVCoinsAPITest() override {
        QVCoinsAPI::reset();
        qvgamewrapper::ServiceAddresses::reset();
    }

    // Runs frames until no request is left, chained ones included.
    void settle() {
        // A reply can start new requests, as a login does with the balance and the app list. A
        // count of zero is therefore trusted only if it still holds after one more frame;
        // otherwise another round begins, up to 20.
        for (int round = 0; round < 20; ++round) {
            ASSERT_TRUE(rt::test::pumpUntil(runtime.loop, [&] { return client.activeCount() == 0; }));
            runtime.loop.runFrame();
            if (client.activeCount() == 0) return;
        }
    }
    void login() {
        // The 9 does not show up in later addresses: the spend test logs in through here and still
        // expects game_id=1.
        QVCoinsAPI::loginFromDevice("zemo-1", 9);
        settle();
        ASSERT_TRUE(QVCoinsAPI::loggedIn());
    }
    std::vector<std::string> targets() const {
        std::vector<std::string> out;
        for (const auto& r : server.requests()) out.push_back(r.target);
        return out;
    }

    // Declared before runtime and so destroyed after it, which lets the client go away while its
    // server still exists.
    rt::test::ScriptedServer server;
    testing::TempStorage storage;
    testing::NetworkRuntime runtime;
    // A reference into runtime, so it has to stay declared after it.
    rt::HttpClient& client = runtime.client;
};

TEST_F(QVCoinsAPITest, LoginStoresTheAccountThenAsksForTheBalanceAndTheApps) {
    rt::TraceCapture trace;
    int auths = 0;
    json authReply;
    QVCoinsAPI::setOnAuth([&](const json& reply) {
        ++auths;
        authReply = reply;
    });
    login();
    EXPECT_EQ(auths, 1);
    EXPECT_EQ(authReply, json::parse(kLogin));
    EXPECT_EQ(QVCoinsAPI::auth(), "H4shS3cret");
    EXPECT_EQ(QVCoinsAPI::username(), "u");
    EXPECT_EQ(QVCoinsAPI::deviceId(), "dev-7f3a");
    EXPECT_EQ(QVCoinsAPI::balance().at("gold"), json(5));
    EXPECT_EQ(QVCoinsAPI::apps(), (std::vector<std::string>{"other.app"}));
    auto sent = targets();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0], "/api/loginFromDevice?device=zemo-1");
    // The two follow-up requests may reach the server in either order, so they are sorted by
    // address. The login stays first because the others need its reply.
    std::sort(sent.begin() + 1, sent.end());
    EXPECT_EQ(sent[1], "/api/balance?device=dev-7f3a&auth=H4shS3cret");
    EXPECT_EQ(sent[2], "/api/getInstalledApps?device=dev-7f3a&auth=H4shS3cret");
    // Sent in that order; the trace keeps the credentials and the login reply out.
    const std::string& t = trace.traceText();
    // The arrival order on the server proves nothing about the sending order, so that is read from
    // the trace, where placeholders stand in for the credentials.
    const size_t balanceAt = t.find("/api/balance?device=(device)&auth=(auth)");
    const size_t appsAt = t.find("/api/getInstalledApps?device=(device)&auth=(auth)");
    EXPECT_NE(balanceAt, std::string::npos) << t;
    EXPECT_LT(balanceAt, appsAt) << t;
    EXPECT_NE(t.find("/api/loginFromDevice?device=(device)"), std::string::npos) << t;
    for (const char* secret : {"H4shS3cret", "dev-7f3a", "zemo-1"}) {
        EXPECT_FALSE(trace.contains(secret)) << secret;
    }
}

TEST_F(QVCoinsAPITest, LoggedOutTheGatedCallsSendAndCallNothing) {
    int called = 0;
    // One counter serves as both success and failure callback, so a gated call that reported
    // either outcome would be noticed.
    auto count = [&](const json&) { ++called; };
    QVCoinsAPI::requestBalance();
    QVCoinsAPI::grantCurrency("gold", 5, "r", "t", count, count);
    QVCoinsAPI::spendCurrency("gold", 5, "r", "t", count, count);
    QVCoinsAPI::getInstalledApps();
    QVCoinsAPI::grantAppInstall("app");
    // A few frames give a request or callback that was put off a chance to appear before its
    // absence is checked.
    for (int i = 0; i < 5; ++i) runtime.loop.runFrame();
    EXPECT_EQ(client.activeCount(), 0u);
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_EQ(called, 0);
}

TEST_F(QVCoinsAPITest, ALoginReplyWithoutATextHashLeavesTheClientLoggedOut) {
    // The hash is missing, a number, absent from a list, lost in a page that is not JSON, and
    // replaced by an error. None of these may count as a login.
    for (const char* reply : {R"({"username":"u"})", R"({"auth_hash":42})", "[]", "<html>", R"({"error":"no"})"}) {
        SCOPED_TRACE(reply);
        QVCoinsAPI::reset();
        server.reply("/api/loginFromDevice", reply);
        int auths = 0;
        QVCoinsAPI::setOnAuth([&](const json&) { ++auths; });
        // The server's record grows through the loop, so each round is measured from its own
        // starting count.
        const size_t before = server.requestCount();
        QVCoinsAPI::loginFromDevice("zemo-1", 1);
        settle();
        EXPECT_FALSE(QVCoinsAPI::loggedIn());
        EXPECT_EQ(auths, 0);
        EXPECT_EQ(server.requestCount(), before + 1);  // nothing else requested
    }
}

TEST_F(QVCoinsAPITest, ATransferSucceedsOnANullErrorAndFailsOnAnythingElseTheServiceGetsWrong) {
    login();
    struct Case {
        std::string reply;
        int status;
        std::string outcome;
    };
    // An error member that is null counts as success here, as does a missing one, whereas
    // QVGameDataAPI treats a null error member as a failure. A page, a JSON null and a cut-off
    // list are all turned into the same "invalid reply" error object.
    const std::vector<Case> cases = {
        {R"({"error":null,"ok":1})", 200, R"(success {"error":null,"ok":1})"},
        {R"({})", 200, "success {}"},
        {R"({"error":"x"})", 200, R"(failure {"error":"x"})"},
        {"<html>", 200, R"(failure {"error":"invalid reply"})"},
        {"null", 200, R"(failure {"error":"invalid reply"})"},
        {"[1,", 200, R"(failure {"error":"invalid reply"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        server.reply("/api/grantCurrency", c.reply, c.status);
        rt::TraceCapture trace;
        std::vector<std::string> sequence;
        // Outcome and balance change go into one list, so the comparison below checks their order
        // as well: first the outcome, then the refreshed balance, even after a failed transfer.
        QVCoinsAPI::setOnBalanceChange([&] { sequence.push_back("balance"); });
        // The login has already fetched the balance once, and earlier cases add more, so the
        // refresh is counted as a difference.
        const size_t balances = server.requestsTo("/api/balance").size();
        QVCoinsAPI::grantCurrency(
            "gold", 5, "reason", "trigger", [&](const json& r) { sequence.push_back("success " + r.dump()); },
            [&](const json& e) { sequence.push_back("failure " + e.dump()); });
        settle();
        EXPECT_EQ(sequence, (std::vector<std::string>{c.outcome, "balance"}));
        EXPECT_EQ(server.requestsTo("/api/balance").size(), balances + 1);  // refreshed either way
        EXPECT_EQ(trace.contains("Transfer Error"), c.outcome.starts_with("failure"));
        // The spelling has to match the text the client traces, so the two can only be changed
        // together.
        EXPECT_EQ(trace.contains("Succesful Transfer"), c.outcome.starts_with("success"));
    }
}

TEST_F(QVCoinsAPITest, TransferFieldsGoInOrderWithEachValueEncoded) {
    login();
    server.reply("/api/spendCurrency", "{}");
    // Sent raw, this trigger would add a second amount field. Encoded, it becomes
    // x%26amount%3D99999, so the server sees one amount and gets the trigger back as it was.
    QVCoinsAPI::spendCurrency("gold coins", 7, "shop", "x&amount=99999");
    settle();
    auto sent = server.requestsTo("/api/spendCurrency");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].target,
              "/api/spendCurrency?device=dev-7f3a&auth=H4shS3cret&currency=gold%20coins&amount=7&reason=shop"
              "&trigger=x%26amount%3D99999&game_id=1");
    EXPECT_EQ(sent[0].params.count("amount"), 1u);
    EXPECT_EQ(sent[0].params.find("trigger")->second, "x&amount=99999");
}

TEST_F(QVCoinsAPITest, TheInstallGrantWaitsForTheFirstAppList) {
    struct Case {
        std::string apps;
        int appsStatus;
        bool granted;
    };
    // A grant goes out only if the list arrives and does not contain this.app. A list that fails
    // to load drops the waiting grant, since there is nothing to compare it with.
    const std::vector<Case> cases = {
        {R"([{"app_id":"other.app"}])", 200, true},
        {R"([{"app_id":"this.app"},{"app_id":"other.app"}])", 200, false},
        {"gone", 404, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.apps);
        QVCoinsAPI::reset();
        // Each case gets its own server, so request counts start at zero and the held path of one
        // case cannot affect the next.
        rt::test::ScriptedServer service;
        EXPECT_TRUE(qvgamewrapper::ServiceAddresses::load("<application><services><coins>" + service.base() +
                                                          "</coins></services></application>"));
        service.reply("/api/loginFromDevice", kLogin);
        service.reply("/api/balance", R"([{"currency_id":"gold","amount":5}])");
        service.reply("/api/getInstalledApps", c.apps, c.appsStatus);
        service.reply("/api/grantAppInstall",
                      R"({"apps":[{"app_id":"this.app"}],"balance":[{"currency_id":"gold","amount":55}]})");
        // Keeps the app list unanswered, so that the grant is requested while the client does not
        // yet know which apps are installed.
        service.hold("/api/getInstalledApps");
        rt::TraceCapture trace;
        QVCoinsAPI::setOnAuth([](const json&) { QVCoinsAPI::grantAppInstall("this.app"); });
        QVCoinsAPI::loginFromDevice("zemo-1", 1);
        // Waits for the held request to reach the server. settle() would not do here, as that
        // request stays active until it is released.
        ASSERT_TRUE(rt::test::pumpUntil(runtime.loop, [&] { return service.requestsTo("/api/getInstalledApps").size() == 1; }));
        for (int i = 0; i < 20; ++i) runtime.loop.runFrame();
        EXPECT_TRUE(service.requestsTo("/api/grantAppInstall").empty());  // nothing to check it against yet
        service.release("/api/getInstalledApps");
        settle();
        auto grants = service.requestsTo("/api/grantAppInstall");
        EXPECT_EQ(grants.size(), c.granted ? 1u : 0u);
        if (c.granted) {
            EXPECT_EQ(grants[0].target, "/api/grantAppInstall?device=dev-7f3a&auth=H4shS3cret&app_id=this.app&game_id=1");
            // The grant's reply replaces what the client held: the list goes from other.app to
            // this.app, and gold goes from 5 to 55.
            EXPECT_EQ(QVCoinsAPI::apps(), (std::vector<std::string>{"this.app"}));
            EXPECT_EQ(QVCoinsAPI::balance().at("gold"), json(55));
            EXPECT_TRUE(trace.contains("App install!"));
        }
        if (c.appsStatus != 200) {
            EXPECT_TRUE(trace.contains("AppsListError:"));
            EXPECT_TRUE(trace.contains("Dropped the install grant"));
        }
        // Once the list is there, an app in it gets nothing.
        if (QVCoinsAPI::apps()) {
            // Reached when a list was stored, so not in the 404 case. The first app is already
            // installed, and the unchanged count shows that no request was sent for it.
            const size_t before = service.requestCount();
            QVCoinsAPI::grantAppInstall(QVCoinsAPI::apps()->front());
            settle();
            EXPECT_EQ(service.requestCount(), before);
        }
    }
}

TEST_F(QVCoinsAPITest, SchemasComeWithoutLoginAndFormatAmounts) {
    server.reply("/api/getCurrencySchemas",
                 R"([{"currency":"gold","prefix":"$","suffix":" g"},{"prefix":"nameless"},{"currency":"gems"}])");
    rt::TraceCapture trace;
    QVCoinsAPI::getCurrencySchemas();
    settle();
    ASSERT_EQ(server.requestCount(), 1u);
    // With no fields to send, the address still ends in "?".
    EXPECT_EQ(server.requests()[0].target, "/api/getCurrencySchemas?");
    // Gold gives "$" + "5" + " g". Silver has no schema and gems has neither prefix nor suffix, so
    // both show the bare number. Gems comes after the nameless entry, which shows that skipping
    // one schema does not stop the reading.
    EXPECT_EQ(QVCoinsAPI::formatCurrency("gold", 5), "$5 g");
    EXPECT_EQ(QVCoinsAPI::formatCurrency("silver", 5), "5");
    EXPECT_EQ(QVCoinsAPI::formatCurrency("gems", 2.5), "2.5");
    EXPECT_TRUE(trace.contains("Skipped a currency schema"));
}

TEST_F(QVCoinsAPITest, BalanceEntriesOfTheWrongKindAreSkippedAndTheRestApply) {
    // Three entries are unusable: one has no currency_id, one has text as its amount and one is
    // not an object. The valid gems entry stands last, so it is lost if reading stops at a bad
    // one.
    server.reply("/api/balance",
                 R"([{"currency_id":"gold","amount":5},{"amount":3},{"currency_id":"gems","amount":"many"},7,
                    {"currency_id":"gems","amount":2}])");
    rt::TraceCapture trace;
    login();
    EXPECT_EQ(QVCoinsAPI::balance(), (std::map<std::string, json>{{"gold", 5}, {"gems", 2}}));
    EXPECT_TRUE(trace.contains("Skipped a balance entry"));
    // A balance that is not a list changes nothing.
    server.reply("/api/balance", R"({"gold":99})");
    QVCoinsAPI::requestBalance();
    settle();
    // Gold stays at 5 from the login and does not become 99, so the refused reply leaves the
    // stored balance as it was.
    EXPECT_EQ(QVCoinsAPI::balance().at("gold"), json(5));
    EXPECT_TRUE(trace.contains("[APICall] Error invalid reply"));
}

TEST_F(QVCoinsAPITest, ADeviceIdFallbackLogsInWithThisInstallsOwnId) {
    const std::string own = WrapperTools::localUniqueId();
    ASSERT_FALSE(own.empty());
    // There is no reset between the rounds, so the second and third also log in while the client
    // already is logged in.
    for (const char* fallback : {"", "unknown", "Unknown"}) {
        SCOPED_TRACE(fallback);
        const size_t before = server.requestCount();
        QVCoinsAPI::loginFromDevice(fallback, 1);
        settle();
        auto sent = server.requests();
        ASSERT_GT(sent.size(), before);
        // The index "before" picks the first request of this round, which is the login; the
        // balance and app list requests follow it.
        EXPECT_EQ(sent[before].path, "/api/loginFromDevice");
        EXPECT_EQ(sent[before].params.find("device")->second, own);
    }
}

}  // namespace
}  // namespace services
