#include <set>

#include "adservices/Utility.h"
#include "tests/adservices/AdsFixture.h"

namespace adservices::testing {
namespace {

TEST_F(AdsFixture, TheBaseWritesItsTwoLinesAndAnswersAsANetworkThatOffersNothing) {
    makeManager();
    auto base = AdNetworkBase::create<BaseAd>("plain");
    base->showAd("level_end");
    EXPECT_EQ(count("Created Ad Provider:plain"), 1u);
    EXPECT_EQ(count("Showing ad in location:level_end using provider:plain"), 1u);
    EXPECT_FALSE(base->isRewardedVideoAvailable("achievement", "replace", "replace", "replace"));
    EXPECT_FALSE(base->includesRewardUI());
    EXPECT_FALSE(base->isSupportsMoreGames());
    EXPECT_FALSE(base->supportsRewardedVideo);
    // It joined the manager from its constructor; the maker's reference is not what keeps it.
    std::weak_ptr<AdNetworkBase> weak = base;
    base.reset();
    ASSERT_EQ(manager->adProviders().size(), 1u);
    EXPECT_FALSE(weak.expired());
}

// An adapter whose constructor fails after asking to join takes no part.
class FailingAd final : public AdNetworkBase {
public:
    FailingAd() : AdNetworkBase("broken") {
        joinInterstitialManager();
        throw std::runtime_error("ads.broken is not installed");
    }
};

TEST_F(AdsFixture, AnAdapterWhoseConstructorFailsNeverJoins) {
    makeManager();
    EXPECT_THROW(AdNetworkBase::create<FailingAd>(), std::runtime_error);
    EXPECT_TRUE(manager->adProviders().empty());
    EXPECT_FALSE(manager->defaultProvider());
}

// The first adapter registered stays the default whatever the draws make of the order; two
// adapters always end reversed, three always in one of their two rotations.
TEST_F(AdsFixture, RegistrationKeepsTheFirstAsDefaultAndLeavesNoAdapterInPlace) {
    for (double draw : {0.0, 0.3, 0.5, 0.7, 0.999}) {
        SCOPED_TRACE(draw);
        calls.clear();
        random->script({draw});
        makeManager();
        auto a = add("a");
        auto b = add("b");
        EXPECT_EQ(manager->adProviders(), (std::vector<std::shared_ptr<AdNetworkBase>>{b, a}));
        EXPECT_EQ(manager->defaultProvider(), a);

        random->script({draw});
        std::vector<std::string> three{"x", "y", "z"};
        Utility::shuffleKnuth(three, *random);
        const std::set<std::vector<std::string>> rotations{{"y", "z", "x"}, {"z", "x", "y"}};
        EXPECT_TRUE(rotations.count(three)) << three[0] << three[1] << three[2];
    }
}

// Whatever the draws, the shuffle is one single cycle: following each item to where it went
// visits every place before coming back.
TEST(ShuffleKnuth, EveryResultIsOneCycleOfTheWholeList) {
    const std::vector<std::vector<double>> scripts{{0.0}, {0.999}, {0.5}, {0.1, 0.9, 0.4}, {0.75, 0.25}};
    for (size_t length = 2; length <= 7; ++length) {
        for (const auto& script : scripts) {
            rt::SequenceRandom random(script);
            std::vector<size_t> list(length);
            for (size_t i = 0; i < length; ++i) list[i] = i;
            Utility::shuffleKnuth(list, random);
            size_t at = 0, steps = 0;
            do {
                at = list[at];
                ++steps;
            } while (at != 0 && steps <= length);
            EXPECT_EQ(steps, length) << "length " << length;
        }
    }
}

TEST_F(AdsFixture, TheMoreGamesLookupAsksTheFirstAdapterThatOffersIt) {
    makeManager();
    add("admob");
    auto xplode = add("xplode");
    add("heyzap");
    EXPECT_FALSE(manager->isSupportsMoreGames());
    xplode->moreGames = true;
    debug.clear();
    EXPECT_TRUE(manager->isSupportsMoreGames());
    EXPECT_EQ(debug, (Lines{"getMoreGamesProvider", "found:xplode"}));
    manager->showMoreGames();
    EXPECT_EQ(calls, (Lines{"moreGames xplode"}));
}

}  // namespace
}  // namespace adservices::testing
