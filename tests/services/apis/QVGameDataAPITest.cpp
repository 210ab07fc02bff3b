/*
 * Checks the statistics and subscription client against a local server: the addresses it builds,
 * the callback a reply reaches, what the trace shows and how time in combo sub-games is reported.
 * init has to come first, because it supplies the game id, device and context that logStat and
 * subscribe put in front of their own fields. Results arrive while frames run, so a test sends,
 * pumps until its Outcome is filled or the request count is reached, and then compares. Client
 * state and service address are process-wide and are reset by the fixture.
 */
#include "services/apis/QVGameDataAPI.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/Trace.h"
#include "qvgamewrapper/ServiceAddresses.h"
#include "runtime/net/HttpClient.h"
#include "tests/services/ServiceTestSupport.h"
#include "services/net/APICall.h"
#include "tests/services/apis/GameDataServer.h"
#include "tests/support/PumpFrames.h"

namespace services {
namespace {

using json = nlohmann::json;

class QVGameDataAPITest : public ::testing::Test {
protected:
    QVGameDataAPITest() {
        QVGameDataAPI::reset();
        useAddress(server.base());
    }
    ~QVGameDataAPITest() override {
        QVGameDataAPI::reset();
        qvgamewrapper::ServiceAddresses::reset();
    }

    // The game-data address as a descriptor gives it.
    static void useAddress(const std::string& base) {
        ASSERT_TRUE(qvgamewrapper::ServiceAddresses::load("<application><services><gameData>" + base +
                                                          "</gameData></services></application>"));
        // Reads the address back, so a descriptor that was not taken over fails here and not later
        // as a puzzling request error.
        ASSERT_EQ(qvgamewrapper::ServiceAddresses::get("gameData"), base);
    }

    // Runs frames until `done` holds, up to the shared frame cap.
    bool pumpUntil(const std::function<bool()>& done) {
        return rt::test::pumpUntil(runtime.loop, done);
    }
    // Runs frames until every request has ended.
    bool settle() {
        return pumpUntil([&] { return client.activeCount() == 0; });
    }

    // The outcome one request reports: "success <reply>" or "error <details>".
    struct Outcome {
        // Empty until a callback has run. A second callback would overwrite the first, so use a
        // fresh Outcome for each request whose result matters.
        std::optional<std::string> text;
        QVGameDataAPI::Handler success() {
            // The handler keeps a pointer to this Outcome, so the object must stay in place until
            // the request has been answered.
            return [this](const json& j) { text = "success " + j.dump(); };
        }
        QVGameDataAPI::Handler error() {
            return [this](const json& j) { text = "error " + j.dump(); };
        }
    };
    std::string await(Outcome& outcome) {
        EXPECT_TRUE(pumpUntil([&] { return outcome.text.has_value(); }));
        // If the frame cap is reached first, the placeholder makes the caller's comparison fail
        // with readable text, where reading the empty optional would throw.
        return outcome.text.value_or("(nothing)");
    }

    // The server outlives the client, so that the client's kept-alive connections close first.
    testing::GameDataServer server;
    testing::NetworkRuntime runtime;
    rt::HttpClient& client = runtime.client;
};

TEST_F(QVGameDataAPITest, AddressesCarryTheFieldsInOrder) {
    QVGameDataAPI::init("G", "D", "C");
    struct Case {
        std::string what;
        std::function<void(Outcome&)> send;
        std::string target;
    };
    // Empty data and an empty name are left out of the address altogether and are not sent as
    // blank fields. The "@" of the email address travels as %40.
    const std::vector<Case> cases = {
        {"logStat(1)", [](Outcome& o) { QVGameDataAPI::logStat(1, "", o.success(), o.error()); },
         "/api/logStat?game_id=G&device=D&context=C&stat=1"},
        {"logStat(5, \"\")", [](Outcome& o) { QVGameDataAPI::logStat(5, "", o.success(), o.error()); },
         "/api/logStat?game_id=G&device=D&context=C&stat=5"},
        {"logStat(5, \"ad7\")", [](Outcome& o) { QVGameDataAPI::logStat(5, "ad7", o.success(), o.error()); },
         "/api/logStat?game_id=G&device=D&context=C&stat=5&data=ad7"},
        {"subscribe without a name",
         [](Outcome& o) { QVGameDataAPI::subscribe("ann@example.com", "", o.success(), o.error()); },
         "/api/subscribe?game_id=G&device=D&context=C&email=ann%40example.com"},
        {"subscribe with a name",
         [](Outcome& o) { QVGameDataAPI::subscribe("ann@example.com", "Ann", o.success(), o.error()); },
         "/api/subscribe?game_id=G&device=D&context=C&email=ann%40example.com&name=Ann"},
    };
    server.reply(R"({"ok":1})");
    for (size_t i = 0; i < cases.size(); ++i) {
        Outcome outcome;
        cases[i].send(outcome);
        EXPECT_EQ(await(outcome), R"(success {"ok":1})") << cases[i].what;
        // Awaiting one case before sending the next means that exactly one request is added per
        // round and that the last one recorded belongs to this case.
        ASSERT_EQ(server.requestCount(), i + 1);
        EXPECT_EQ(server.requests().back().target, cases[i].target) << cases[i].what;
    }
}

TEST_F(QVGameDataAPITest, ValuesArriveIntactAndTheTraceHidesTheDevice) {
    // Holds a space and the characters ?, =, &, # and +, which carry meaning in an address. A
    // value that is not fully encoded would arrive cut short, split or changed.
    const std::string link = "http://shop.example/a b?x=1&y=2#top+more";
    QVGameDataAPI::init("game&id", "secret-device=42", "ctx one");
    rt::TraceCapture capture;
    Outcome outcome;
    QVGameDataAPI::logStat(QVGameDataAPI::STAT_HANDLE_URL, link, outcome.success(), outcome.error());
    EXPECT_EQ(await(outcome), "success {}");

    ASSERT_EQ(server.requestCount(), 1u);
    const auto params = server.requests()[0].params;
    auto value = [&](const std::string& name) {
        auto it = params.find(name);
        return it == params.end() ? std::string("(absent)") : it->second;
    };
    // Unescaped "&" characters in the game id or the link would split off extra fields, so the
    // count of five rules that out.
    EXPECT_EQ(params.size(), 5u);
    EXPECT_EQ(value("game_id"), "game&id");
    EXPECT_EQ(value("device"), "secret-device=42");
    EXPECT_EQ(value("context"), "ctx one");
    EXPECT_EQ(value("stat"), "6");
    EXPECT_EQ(value("data"), link);

    // The game id and context appear encoded, while the device is replaced by a placeholder. The
    // comparison ends at "data=" because the encoded link is already checked through what the
    // server received.
    EXPECT_TRUE(capture.contains("[APICall] " + server.base() + "/api/logStat?game_id=game%26id&device=(device)"
                                 "&context=ctx%20one&stat=6&data="));
    EXPECT_EQ(capture.traceText().find("secret-device"), std::string::npos);
}

TEST_F(QVGameDataAPITest, NothingIsSentBeforeInit) {
    Outcome outcome;
    for (const auto& send : std::vector<std::function<void()>>{
             [&] { QVGameDataAPI::logStat(1, "", outcome.success(), outcome.error()); },
             [&] { QVGameDataAPI::subscribe("a@example.com", "", outcome.success(), outcome.error()); }}) {
        // Caught by hand so that the message can be compared too. ADD_FAILURE does not end the
        // test, so the second call is tried even if the first one did not throw.
        try {
            send();
            ADD_FAILURE() << "sent before init";
        } catch (const rt::ScriptError& e) {
            EXPECT_STREQ(e.what(), "GameData API not initialized");
        }
    }
    EXPECT_EQ(client.activeCount(), 0u);
    // One frame would let out a request that had been queued before the exception, so the checks
    // after it cover that case as well.
    runtime.loop.runFrame();
    EXPECT_FALSE(outcome.text.has_value());
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(QVGameDataAPITest, RepliesAndFailuresReachTheirCallbacks) {
    struct Case {
        std::string what;
        std::string body;
        int status;
        std::string base;  // "(server)", "(refused)" or an address
        std::string outcome;  // the whole outcome, or its start followed by "..."
    };
    // The mere presence of an error member makes a reply an error, even when it is null. A 500
    // status is an error although its body looks fine, and a JSON null is reported in the same way
    // as text that is not JSON.
    const std::vector<Case> cases = {
        {"a plain reply", R"({"ok":1})", 200, "(server)", R"(success {"ok":1})"},
        {"an error member that is null", R"({"error":null})", 200, "(server)", R"(error {"error":null})"},
        {"an error member", R"({"error":"x"})", 200, "(server)", R"(error {"error":"x"})"},
        {"an HTTP error status", R"({"ok":1})", 500, "(server)", R"(error {"error":"Error loading ...)"},
        {"a reply that is not JSON", "not json", 200, "(server)", R"(error {"error":"reply is not JSON"})"},
        {"a JSON null", "null", 200, "(server)", R"(error {"error":"reply is not JSON"})"},
        {"a refused connection", "", 200, "(refused)", R"(error {"error":"Error loading ...)"},
        {"no address", "", 200, "", R"(error {"error":"no address"})"},
    };
    QVGameDataAPI::init("G", "D", "C");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.reply(c.body, c.status);
        // Turns the marker into an address: the running server, a port where nothing listens, or
        // the given text itself, which is empty in the last case.
        useAddress(c.base == "(server)"    ? server.base()
                   : c.base == "(refused)" ? testing::GameDataServer::refusedBase()
                                           : c.base);
        const size_t before = server.requestCount();
        Outcome outcome;
        QVGameDataAPI::logStat(1, "", outcome.success(), outcome.error());
        EXPECT_FALSE(outcome.text.has_value()) << "reported later, never from inside the call";
        const std::string got = await(outcome);
        // The final three dots are a marker and not part of the text. They are cut off, and the
        // reply is compared over the remaining length; what follows is left open except that the
        // device must not appear in it.
        if (c.outcome.ends_with("...")) {
            EXPECT_EQ(got.substr(0, c.outcome.size() - 3), c.outcome.substr(0, c.outcome.size() - 3)) << got;
            EXPECT_EQ(got.find("device=D"), std::string::npos) << got;
        } else {
            EXPECT_EQ(got, c.outcome);
        }
        // Requests to the refused or missing address never reach the server, so its count may grow
        // by one only in the "(server)" cases.
        EXPECT_EQ(server.requestCount(), before + (c.base == "(server)" ? 1 : 0));
        EXPECT_TRUE(settle());
    }
}

TEST_F(QVGameDataAPITest, AReplyThatIsNotJSONReachesTheErrorOutputWithoutTheDevice) {
    QVGameDataAPI::init("G", "secret-device", "C");
    rt::TraceCapture capture;
    server.reply("not json", 200);
    useAddress(server.base());
    Outcome outcome;
    QVGameDataAPI::logStat(1, "", outcome.success(), outcome.error());
    EXPECT_EQ(await(outcome), R"(error {"error":"reply is not JSON"})");
    // The error output still names the call, so a bad reply can be traced to its address, while
    // the device value stays out of it.
    EXPECT_NE(capture.errorText().find("/api/logStat?"), std::string::npos) << capture.errorText();
    EXPECT_NE(capture.errorText().find("is not JSON"), std::string::npos) << capture.errorText();
    EXPECT_EQ(capture.errorText().find("secret-device"), std::string::npos) << capture.errorText();
    EXPECT_TRUE(settle());
}

TEST_F(QVGameDataAPITest, ACallWithoutCallbacksIgnoresItsOutcomeWithoutATrace) {
    QVGameDataAPI::init("G", "D", "C");
    rt::TraceCapture capture;
    server.reply(R"({"error":"x"})");
    QVGameDataAPI::logStat(1);
    // There is no callback to wait for, so the test waits until the server has the request and the
    // client has finished with the reply.
    EXPECT_TRUE(pumpUntil([&] { return server.requestCount() == 1 && client.activeCount() == 0; }));
    useAddress(testing::GameDataServer::refusedBase());
    QVGameDataAPI::subscribe("a@example.com");
    EXPECT_TRUE(settle());
    useAddress("");
    QVGameDataAPI::logStat(1);
    // Without an address there is neither a server request nor an outcome to wait on, so two
    // frames are run to let a delayed error appear.
    runtime.loop.runFrame();
    runtime.loop.runFrame();
    EXPECT_EQ(capture.traceText().find("[APICall] Error"), std::string::npos) << capture.traceText();
}

TEST_F(QVGameDataAPITest, ComboTimingReportsEachSubGame) {
    // The fourth argument turns combo mode on. Without it, loading and unloading sub-games sends
    // nothing, as the test after this one shows.
    QVGameDataAPI::init("MAIN", "D", "C", true);
    rt::TraceCapture capture;
    // Waits until the server has seen this many requests in total, then returns the query of the
    // newest one. The count has to match exactly, so an unexpected extra request makes the wait
    // fail.
    auto lastStat = [&](size_t count) {
        EXPECT_TRUE(pumpUntil([&] { return server.requestCount() == count; }));
        return server.requests().back().target.substr(std::string("/api/logStat?").size());
    };

    runtime.clock.set(1000);
    // The load report still goes out under MAIN and names A in its data. The current game id
    // changes to A afterwards, so the next statistic is sent under A.
    QVGameDataAPI::comboGameLoaded("A");
    EXPECT_EQ(lastStat(1), "game_id=MAIN&device=D&context=C&stat=31&data=A");
    EXPECT_EQ(QVGameDataAPI::gameId(), "A");
    QVGameDataAPI::logStat(8);
    EXPECT_EQ(lastStat(2), "game_id=A&device=D&context=C&stat=8");

    // 2999 ms after loading counts as 2 whole seconds, because the remainder is dropped. The data
    // "A,2" is sent with its comma as %2C.
    runtime.clock.advance(2999);
    QVGameDataAPI::unloadComboGame();
    EXPECT_EQ(lastStat(3), "game_id=MAIN&device=D&context=C&stat=32&data=A%2C2");
    EXPECT_EQ(QVGameDataAPI::gameId(), "MAIN");
    QVGameDataAPI::unloadComboGame();  // nothing loaded: nothing sent
    EXPECT_EQ(capture.traceText().find("Bad game switch"), std::string::npos);

    // B loaded over A: the switch is reported and A's time is lost.
    QVGameDataAPI::comboGameLoaded("A");
    EXPECT_EQ(lastStat(4), "game_id=MAIN&device=D&context=C&stat=31&data=A");
    runtime.clock.advance(5000);
    QVGameDataAPI::comboGameLoaded("B");
    EXPECT_TRUE(capture.contains("[QVGameDataAPI] Bad game switch, no unload called for previous combo game."));
    // The report for B is sent under A, since A was still the current game when B was loaded.
    EXPECT_EQ(lastStat(5), "game_id=A&device=D&context=C&stat=31&data=B");
    runtime.clock.advance(1000);
    QVGameDataAPI::unloadComboGame();
    // Only the 1000 ms since B was loaded are counted, giving "B,1". The 5000 ms spent in A appear
    // in no report.
    EXPECT_EQ(lastStat(6), "game_id=MAIN&device=D&context=C&stat=32&data=B%2C1");
    EXPECT_TRUE(settle());
    // Two loads in the second part, one in the first, two unloads and one plain statistic make
    // six. The unload with nothing loaded added none.
    EXPECT_EQ(server.requestCount(), 6u);
}

TEST_F(QVGameDataAPITest, OutsideComboModeSubGamesSendNothing) {
    QVGameDataAPI::init("MAIN", "D", "C");
    QVGameDataAPI::comboGameLoaded("A");
    QVGameDataAPI::unloadComboGame();
    // The main id is still in use after the load and unload, and the statistic below is sent under
    // it.
    EXPECT_EQ(QVGameDataAPI::gameId(), "MAIN");
    EXPECT_EQ(client.activeCount(), 0u);
    // A request sent afterwards is the first the server sees.
    QVGameDataAPI::logStat(1);
    EXPECT_TRUE(pumpUntil([&] { return server.requestCount() == 1 && client.activeCount() == 0; }));
    EXPECT_EQ(server.requests()[0].target, "/api/logStat?game_id=MAIN&device=D&context=C&stat=1");
}

TEST_F(QVGameDataAPITest, ARequestOfItsOwnTracesItsError) {
    rt::TraceCapture capture;
    server.reply(R"({"error":"bad stat"})");
    auto request = std::make_shared<APICall>();
    // This call goes straight to APICall without handlers, so its error is traced. Calls made
    // through QVGameDataAPI without callbacks leave no such line, as an earlier test checks.
    request->send(server.base(), "logStat", {{"stat", "99"}});
    request.reset();  // the request keeps itself alive until it is answered
    EXPECT_TRUE(pumpUntil([&] { return capture.contains("[APICall] Error bad stat"); }));
}

}  // namespace
}  // namespace services
