/*
 * Checks how the interstitial manager turns the server's JSON reply into network weights, and how
 * it then picks a network for each request. withReply() gives a case a manager together with a
 * reply and the named adapters; makeManager() serves where the answer is late or absent. The reply
 * fills the network mode, the package list and the default list, selectNetwork() turns these and a
 * scripted draw into a name, and showAd() ends in a line in `calls`. Cases that need several
 * managers reset one before making the next.
 */
#include <map>

#include "runtime/core/Trace.h"
#include "runtime/net/Query.h"
#include "tests/adservices/AdsFixture.h"

namespace adservices::testing {
namespace {

// A weight list written as runs: "admob*3,default*2".
std::string runs(const std::vector<std::string>& list) {
    // Only neighbours that are equal are merged, so the order stays visible: a, a, b, a gives
    // "a*2,b*1,a*1". An empty list gives an empty text.
    std::string text;
    for (size_t i = 0; i < list.size();) {
        size_t j = i;
        while (j < list.size() && list[j] == list[i]) ++j;
        text += (text.empty() ? "" : ",") + list[i] + "*" + std::to_string(j - i);
        i = j;
    }
    return text;
}

struct WeightRow {
    const char* name;
    // Spliced between the list's brackets as it stands, so one row can hold several objects joined
    // by commas, as "order kept" does.
    const char* entries;  // the package list's entries
    const char* expected;
};

TEST_F(AdsFixture, WeightRepliesBuildListsOfNamesByWeight) {
    // A weight becomes that many copies of the name, rounded up and cut at 100: 2.5 gives 3, while
    // 100.5 would round to 101 and gives 100. Zero, negative and unreadable weights give no
    // copies. Only admob and heyzap are registered here, so "vungle" is dropped; in the last row
    // that leaves its neighbours in their places, and the two heyzap entries stay apart.
    const WeightRow rows[] = {
        {"above 100 counts as 100", R"({"network":"admob","weight":250})", "admob*100"},
        {"100.5 counts as 100", R"({"network":"admob","weight":100.5})", "admob*100"},
        {"a fraction rounds up", R"({"network":"admob","weight":2.5})", "admob*3"},
        {"zero", R"({"network":"admob","weight":0})", ""},
        {"negative", R"({"network":"admob","weight":-1})", ""},
        {"null", R"({"network":"admob","weight":null})", ""},
        {"missing", R"({"network":"admob"})", ""},
        {"not a number", R"({"network":"admob","weight":"x"})", ""},
        {"a number as text", R"({"network":"admob","weight":"3"})", "admob*3"},
        {"default is kept", R"({"network":"default","weight":2})", "default*2"},
        {"unregistered is dropped", R"({"network":"vungle","weight":5})", ""},
        {"order kept", R"({"network":"heyzap","weight":1},{"network":"vungle","weight":4},{"network":"admob","weight":2},{"network":"heyzap","weight":1})",
         "heyzap*1,admob*2,heyzap*1"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        InterstitialAdManager& m =
            withReply(std::string(R"({"network":"admob","packageNetworkWeights":[)") + row.entries + "]}",
                      {"admob", "heyzap"});
        EXPECT_TRUE(m.weightsReady());
        // Having a package list is enough, even when no name survives in it, as in the "zero" row.
        EXPECT_TRUE(m.usePackageWeights());
        EXPECT_FALSE(m.useDefaultWeights());
        EXPECT_EQ(runs(m.privateWeights()), row.expected);
        // The reply brings no default list, so the manager keeps the single admob entry it had.
        EXPECT_EQ(runs(m.defaultWeights()), "admob*1");
        manager.reset();
    }
}

TEST_F(AdsFixture, ADefaultListIsBuiltTheSameWay) {
    // 2.5 rounds up to three copies of heyzap, and "default" is kept although no adapter of that
    // name is added.
    InterstitialAdManager& m =
        withReply(R"({"defaultNetworkWeights":[{"network":"heyzap","weight":2.5},{"network":"default","weight":1}]})",
                  {"heyzap"});
    EXPECT_TRUE(m.weightsReady());
    EXPECT_TRUE(m.useDefaultWeights());
    EXPECT_FALSE(m.usePackageWeights());
    EXPECT_EQ(runs(m.defaultWeights()), "heyzap*3,default*1");
    EXPECT_FALSE(m.networkMode());
}

// A reading that stops keeps what it had read; a failed request changes nothing.
TEST_F(AdsFixture, UnreadableRepliesLeaveTheChoiceOnAdmob) {
    {
        // "network" is read before the text in place of a list stops the reading. The mode is
        // therefore already heyzap and decides the choice, though the weights never become ready.
        InterstitialAdManager& m = withReply(R"({"network":"heyzap","packageNetworkWeights":"lots"})", {"heyzap"});
        EXPECT_EQ(m.networkMode(), "heyzap");
        EXPECT_FALSE(m.weightsReady());
        EXPECT_EQ(m.selectNetwork(), "heyzap");
        manager.reset();
    }
    // The first body is not JSON but arrives as a successful reply, so no request error is logged.
    // The second is valid JSON under status 500 and must not be read, or the mode would become
    // heyzap.
    for (auto [body, status] : {std::pair<const char*, int>{"<html>busy</html>", 200}, {R"({"network":"heyzap"})", 500}}) {
        SCOPED_TRACE(status);
        debug.clear();
        InterstitialAdManager& m = withReply(body, {"heyzap"}, status);
        EXPECT_FALSE(m.weightsReady());
        EXPECT_EQ(m.networkMode(), "admob");
        EXPECT_EQ(count("error receiving json data"), status == 500 ? 1u : 0u);
        EXPECT_EQ(m.selectNetwork(), "admob");
        manager.reset();
    }
}

// A reply past its budget of 1 MiB is not read: the choice stays on admob and the error output
// says why.
TEST_F(AdsFixture, AReplyPastItsBudgetIsNotReadAndWritesAnErrorLine) {
    std::string large = R"({"network":"heyzap"})";
    // Pads the reply to 1048577 bytes, one past the limit of 1048576. Spaces after the object are
    // legal JSON, so only its size can keep heyzap from being taken up.
    large += std::string(1048577 - large.size(), ' ');
    rt::TraceCapture trace;
    InterstitialAdManager& m = withReply(large, {"heyzap"});
    EXPECT_FALSE(m.weightsReady());
    EXPECT_EQ(m.networkMode(), "admob");
    EXPECT_EQ(count("error receiving json data"), 1u);
    EXPECT_NE(trace.errorText().find("ad network weights: the server's reply is larger than 1048576 bytes; it is not read"),
              std::string::npos)
        << trace.errorText();
}

TEST_F(AdsFixture, AnEmptyReplySendsEveryRequestToTheDefaultAdapter) {
    // An empty object is still a readable reply: the weights count as ready, but there is neither
    // a mode nor a list to choose from.
    InterstitialAdManager& m = withReply("{}", {"admob", "heyzap", "xplode"});
    EXPECT_TRUE(m.weightsReady());
    EXPECT_FALSE(m.networkMode());
    // Spread over three adapters these draws would pick indexes 0, 1 and 2, so the same admob line
    // three times shows that the draw has no say here.
    for (double draw : {0.0, 0.5, 0.9}) {
        random->script({draw});
        m.showAd("menu");
    }
    EXPECT_EQ(calls, (Lines{"show admob menu", "show admob menu", "show admob menu"}));
}

TEST_F(AdsFixture, TheRequestGoesOutOnceWithItsFourKeysEncoded) {
    // The space and the "&" need encoding: a bare "&" would end the value of p and start another
    // key.
    settings("", "a b&c");
    InterstitialAdManager& m = withReply("{}", {"admob"});
    m.showAd("menu");
    m.showAd("menu");
    // The extra frames give a repeated request the chance to go out before the targets are
    // counted.
    for (int i = 0; i < 5; ++i) runtime.loop.runFrame();
    const Lines targets = server.targets();
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0], "/api/network?c=googleplay&o=landscape&p=a%20b%26c&d=unknown");
    EXPECT_EQ(count("ad provider request:" + server.base() + "/api/network?c=googleplay&o=landscape&p=a%20b%26c&d=(device)"),
              1u);
    // The device value is sent as d=unknown but logged as "(device)"; no debug line may contain
    // the real value.
    for (const auto& line : debug) EXPECT_EQ(line.find("unknown"), std::string::npos) << line;
}

TEST_F(AdsFixture, WithoutAnAddressNothingIsSentAndTheRequestFailsOnALaterFrame) {
    address("");
    InterstitialAdManager& m = makeManager();
    add("heyzap");
    EXPECT_EQ(count("ad provider request:/api/network?c=googleplay&o=landscape&p=com.quorvane.wobbletonstables&d=(device)"), 1u);
    // The failure must not be reported while the manager is being made; it arrives with the next
    // frame, as a real reply would.
    EXPECT_EQ(count("error receiving json data"), 0u);
    runtime.loop.runFrame();
    EXPECT_EQ(count("error receiving json data"), 1u);
    EXPECT_TRUE(server.targets().empty());
    m.showAd("menu");
    // Without a reply the choice is admob, but heyzap is the only adapter added, so it takes the
    // show.
    EXPECT_EQ(calls, (Lines{"show heyzap menu"}));
}

// A server that never answers: frames go on, and every request still ends with a show.
TEST_F(AdsFixture, AServerThatNeverAnswersLeavesEveryChoiceOnAdmob) {
    server.hang();
    InterstitialAdManager& m = makeManager();
    add("heyzap");
    add("admob");
    // Waits until the server holds the request, so the frames below run against an unanswered
    // request and not one still to be sent.
    ASSERT_TRUE(pumpUntil([&] { return !server.targets().empty(); }));
    for (int i = 0; i < 50; ++i) runtime.loop.runFrame();
    EXPECT_FALSE(m.weightsReady());
    for (int i = 0; i < 3; ++i) m.showAd("level_end");
    EXPECT_EQ(calls, (Lines{"show admob level_end", "show admob level_end", "show admob level_end"}));
    EXPECT_EQ(count("We haven't gotten our network weights yet. We default to Admob."), 3u);
}

TEST_F(AdsFixture, SelectNetworkFollowsTheListsAndTheDraws) {
    {
        InterstitialAdManager& m = makeManager();
        EXPECT_EQ(m.selectNetwork(), "admob");
        EXPECT_EQ(count("We haven't gotten our network weights yet. We default to Admob."), 1u);
        manager.reset();
        server.reply("{}");
        settle();  // the reply of that manager's request goes nowhere
    }
    {
        // The package list holds two names, default and admob, and the draw scales to an index:
        // 0.0 * 2 gives 0 and 0.75 * 2 = 1.5 gives 1.
        InterstitialAdManager& m = withReply(
            R"({"packageNetworkWeights":[{"network":"default","weight":1},{"network":"admob","weight":1}],)"
            R"("defaultNetworkWeights":[{"network":"heyzap","weight":1}]})",
            {"admob", "heyzap"});
        random->script({0.0});
        EXPECT_EQ(m.selectNetwork(), "heyzap");  // "default" drawn: the default list decides
        random->script({0.75});
        EXPECT_EQ(m.selectNetwork(), "admob");
        manager.reset();
    }
    {
        InterstitialAdManager& m =
            withReply(R"({"network":"heyzap","packageNetworkWeights":[{"network":"default","weight":1}]})", {"admob", "heyzap"});
        EXPECT_EQ(m.selectNetwork(), "default");  // no default list: the last value held
        // "default" is not an adapter's name; looking it up leads to the default provider, so the
        // request can still be served.
        EXPECT_EQ(m.getNetworkByName(m.selectNetwork()), m.defaultProvider());
        manager.reset();
    }
    {
        calls.clear();
        // A default list that is present but empty outranks the mode: nothing is selected, not
        // even heyzap, and showAd() still falls back to admob.
        InterstitialAdManager& m = withReply(R"({"network":"heyzap","defaultNetworkWeights":[]})", {"admob", "heyzap"});
        EXPECT_FALSE(m.selectNetwork());
        m.showAd("menu");
        EXPECT_EQ(calls, (Lines{"show admob menu"}));
        manager.reset();
    }
    {
        calls.clear();
        InterstitialAdManager& m = withReply(R"({"network":"all"})", {"a", "b", "c"});
        // Expected names are taken by index from the manager's own list, so the case does not
        // depend on the order in which it keeps its providers.
        const auto order = m.adProviders();
        Lines expected;
        // With three providers 0.1 * 3 = 0.3 gives index 0, 0.4 * 3 = 1.2 gives 1 and 0.7 * 3 =
        // 2.1 gives 2.
        for (auto [draw, index] : {std::pair{0.1, 0}, {0.4, 1}, {0.7, 2}, {0.0, 0}}) {
            random->script({draw});
            m.showAd("menu");
            expected.push_back("show " + order[index]->networkName + " menu");
        }
        EXPECT_EQ(calls, expected);
    }
}

}  // namespace
}  // namespace adservices::testing
