/*
 * Checks how the interstitial manager picks another network when an ad fails, when it gives up,
 * and how game states trigger automatic ads. A failing FakeAd calls showBackupAd() from inside its
 * own showAd(), so a whole chain of failures runs nested within one m.showAd() call, with no
 * frames in between. Scripted random values steer the weighted picks. The adapters' recorded calls
 * tell what was shown, and the debug lines tell why.
 */
#include <set>

#include "tests/adservices/AdsFixture.h"

namespace adservices::testing {
namespace {

// Leaves out the game state and more-games entries that FakeAd writes to the same list.
Lines shows(const Lines& calls) {
    Lines kept;
    for (const auto& c : calls)
        if (c.rfind("show ", 0) == 0) kept.push_back(c);
    return kept;
}

// Six adapters that all fail from inside their showAd: the request and five backups show
// six different networks, and the chain ends there.
TEST_F(AdsFixture, SixFailingAdaptersGiveSixShowsThenTheChainEnds) {
    const std::vector<std::string> names{"n1", "n2", "n3", "n4", "n5", "n6"};
    std::string entries;
    for (const auto& n : names) entries += std::string(entries.empty() ? "" : ",") + R"({"network":")" + n + R"(","weight":1})";
    InterstitialAdManager& m = withReply(R"({"network":"n1","packageNetworkWeights":[)" + entries + "]}", names);
    // The cast holds because withReply() registers only FakeAd adapters.
    for (const auto& adapter : m.adProviders()) std::static_pointer_cast<FakeAd>(adapter)->fails = true;
    // One value falls in each sixth of the range from 0 to 1, so with six equal weights each draw
    // can land on a network that has not failed yet.
    random->script({0.05, 0.2, 0.4, 0.55, 0.7, 0.9});
    debug.clear();
    m.showAd("level_end");
    const Lines shown = shows(calls);
    ASSERT_EQ(shown.size(), 6u);
    // The entries share the word "show" and the location, so six distinct entries mean six
    // distinct networks.
    EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()).size(), 6u);
    EXPECT_EQ(count("Unable to show an ad"), 1u);
    EXPECT_EQ(debug.back(), "Unable to show an ad");
    EXPECT_EQ(m.failedNetworks.size(), 6u);
    // Six asks, counted from 0 to 5: the first five each show another network, and the one made by
    // the sixth failing adapter ends the chain.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(count("showing backup ad. provider count:" + std::to_string(i)), 1u);
    // Backups send no analytics event.
    EXPECT_EQ(tracked->events.size(), 1u);
}

// Weights that name only the failed network: after a hundred draws the chain takes the
// adapters by position, passes over the primary network and runs out.
TEST_F(AdsFixture, ThePositionalFallBackSkipsThePrimaryAndRunsOut) {
    server.reply(R"({"network":"beta","packageNetworkWeights":[{"network":"admob","weight":1}]})");
    InterstitialAdManager& m = makeManager();
    for (const char* n : {"p0", "p1", "p2", "p3"}) add(n)->fails = true;
    // Names by position, before the reply is read against them.
    const std::vector<std::string> byPosition{"admob", "beta", "gamma", "delta"};
    // Renaming goes by the manager's own order, so the test need not assume that it matches the
    // order of the add() calls.
    for (size_t i = 0; i < 4; ++i) m.adProviders()[i]->networkName = byPosition[i];
    settle();
    ASSERT_TRUE(m.weightsReady());
    debug.clear();
    m.showAd("menu");
    EXPECT_EQ(shows(calls), (Lines{"show admob menu", "show delta menu"}));
    // Three backups with a hundred draws each, all of them landing on admob.
    EXPECT_EQ(count("Network:admob has already failed.  Trying for another."), 300u);
    // The count goes 0, 2, 4, and the picks are positions 1 (beta) and 3 (delta), so gamma at
    // position 2 is never shown. Beta is the primary network, so it is passed over without a show
    // and the next backup follows at once.
    const Lines expected{"ShowAd Request. Ad Number:1",
                         "showing backup ad. provider count:0",
                         "selected:beta",
                         "This the primary network.  Selecting another.",
                         "showing backup ad. provider count:2",
                         "selected:delta",
                         "showing backup ad. provider count:4",
                         "no more backup ad providers."};
    Lines got;
    // The 300 repeated draw lines are already counted above and would hide the order of the
    // decisions.
    for (const auto& line : decisions())
        if (line.rfind("Network:", 0) != 0) got.push_back(line);
    EXPECT_EQ(got, expected);
    // The positional pick never becomes the current network: its failure names the earlier one.
    EXPECT_EQ(m.failedNetworks, (Lines{"admob", "admob", "admob"}));
}

TEST_F(AdsFixture, UnderModeAllTheDefaultAdapterIsRetriedUntilTheLimit) {
    InterstitialAdManager& m = withReply(R"({"network":"all"})", {"first", "second", "third"});
    for (const auto& adapter : m.adProviders()) std::static_pointer_cast<FakeAd>(adapter)->fails = true;
    const auto order = m.adProviders();
    // 0.99 of three positions is 2.97, which cuts down to index 2, the last adapter.
    random->script({0.99});
    m.showAd("menu");
    Lines expected{"show " + order[2]->networkName + " menu"};
    // The backups do not draw again: five more shows all go to the default adapter, even though it
    // keeps failing, until the limit of six shows is reached.
    for (int i = 0; i < 5; ++i) expected.push_back("show first menu");
    EXPECT_EQ(shows(calls), expected);
    EXPECT_EQ(debug.back(), "Unable to show an ad");
}

TEST_F(AdsFixture, ABackupBeforeAnyRequestDoesNothing) {
    InterstitialAdManager& m = makeManager();
    add("admob");
    m.showBackupAd();
    EXPECT_EQ(decisions(), (Lines{"showing backup ad: no ad was requested yet; nothing to back up."}));
    EXPECT_TRUE(calls.empty());
    // With no request made, no network may be marked as failed either.
    EXPECT_TRUE(m.failedNetworks.empty());
}

TEST_F(AdsFixture, ALateBackupShowsAtTheLatestRequestsLocation) {
    InterstitialAdManager& m = withReply(R"({"packageNetworkWeights":[{"network":"admob","weight":1},{"network":"heyzap","weight":1}]})",
                                         {"admob", "heyzap"});
    random->script({0.0});
    m.showAd("first");
    m.showAd("second");
    random->script({0.0, 0.9});  // admob again (already failed), then heyzap
    // Called by hand because these adapters do not fail by themselves; it stands for a network
    // that answers only after a second request was made.
    m.showBackupAd();
    EXPECT_EQ(calls, (Lines{"show admob first", "show admob second", "show heyzap second"}));
    EXPECT_EQ(count("Network:admob has already failed.  Trying for another."), 1u);
}

TEST_F(AdsFixture, AutomaticAdsFollowTheListedStatesAndEveryAdapterHearsEveryState) {
    // Two settings, cut at the ";": "gta" lists the states that bring an automatic ad, and "ask"
    // lets the first one be skipped.
    settings("gta=level_end,game_end;ask=1");
    InterstitialAdManager& m = makeManager();
    add("admob");
    add("heyzap");
    add("xplode");
    const auto order = m.adProviders();
    Lines hears;
    auto expectState = [&](const std::string& state) {
        // Built from the manager's own adapter order, as the calls are compared in exact sequence.
        for (const auto& a : order) hears.push_back("state " + a->networkName + " " + state);
    };
    // "level" is only the beginning of the listed "level_end" and must not trigger an ad; names
    // have to match in full.
    for (const char* state : {"level_end", "playing", "level", "game_end"}) m.receiveGameState(state);
    Lines expected;
    expectState("level_end");  // its automatic ad is skipped by "ask"
    expected.insert(expected.end(), hears.begin(), hears.end());
    hears.clear();
    expectState("playing");
    expectState("level");
    expected.insert(expected.end(), hears.begin(), hears.end());
    // The automatic ad comes before the adapters hear of the state that caused it, and its
    // location is the state name with "_autoAd" added.
    expected.push_back("show admob game_end_autoAd");
    hears.clear();
    expectState("game_end");
    expected.insert(expected.end(), hears.begin(), hears.end());
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(count("IntersitialAdManager::receiveGameState : level_end"), 1u);
    EXPECT_EQ(count("Skipping ad because of ad skip count:1"), 1u);
    EXPECT_EQ(m.lastLocation(), "game_end_autoAd");
}

}  // namespace
}  // namespace adservices::testing
