/*
 * Checks the repeating third-party advert by stepping a manual clock and counting the locations
 * the host records. The period rule is tested on its own first, then the timer through the action.
 * The timer tests share one module and host, bound in SetUp(), so a later run of the action meets
 * the timer of the earlier one.
 */
#include "tests/plugins/QVGameAPIPlugin/BridgeFixture.h"

#include <limits>

#include "plugins/QVGameAPIPlugin/Show3rdPartyAdEveryXSeconds.h"

namespace lumora::bridge::testing {
namespace {

class AdvertTimerTest : public BridgeFixture {
protected:
    void SetUp() override {
        BridgeFixture::SetUp();
        startBound();
    }
    // Steps the clock a second a frame and counts the adverts asked for meanwhile.
    size_t advertsOver(int seconds) {
        // The host's list keeps growing over a test, so only the difference belongs to this
        // stretch.
        const size_t before = host.adLocations().size();
        for (int i = 0; i < seconds; ++i) {
            // The clock moves before the frame, so a timer that falls due in this second fires in
            // this frame. With ten seconds, nine steps give none and the tenth gives one.
            clock.advance(1000);
            loop.runFrame();
        }
        return host.adLocations().size() - before;
    }
    // Null means no argument and so the default of ten seconds, whereas an empty text gives five.
    bool every(const char* seconds) {
        FunctionBase::Arguments args;
        if (seconds) args.push_back(text(seconds));
        return run("show3rdPartyAdEveryXSeconds", args);
    }
};

// Zero, an empty text and tiny values become five seconds. Negative numbers, other words and
// values too large for a double, such as 1e999, give NaN for no usable period.
TEST(AdvertPeriodTest, ArgumentTextGivesThePeriod) {
    const double none = std::numeric_limits<double>::quiet_NaN();
    const std::pair<const char*, double> cases[] = {
        {"30", 30}, {" 12.5 ", 12.5}, {"0", 5}, {"", 5}, {"0.001", 5}, {"-1", none}, {"abc", none}, {"1e999", none},
    };
    for (const auto& [text, seconds] : cases) {
        const std::string t = text;
        const double got = Show3rdPartyAdEveryXSeconds::periodFor(&t);
        // NaN is not equal even to itself, so it needs its own check.
        if (std::isnan(seconds))
            EXPECT_TRUE(std::isnan(got)) << text;
        else
            EXPECT_EQ(got, seconds) << text;
    }
    EXPECT_EQ(Show3rdPartyAdEveryXSeconds::periodFor(nullptr), 10);
}

TEST_F(AdvertTimerTest, TenSecondsByDefaultAndALaterRunReplacesThePeriod) {
    ASSERT_TRUE(every(nullptr));
    EXPECT_EQ(advertsOver(9), 0u);
    EXPECT_EQ(advertsOver(1), 1u);
    EXPECT_EQ(advertsOver(20), 2u);
    EXPECT_EQ(host.adLocations().back(), "");

    ASSERT_TRUE(every("30"));
    // Had the ten-second timer stayed alive, it would have asked twice within these 29 seconds.
    EXPECT_EQ(advertsOver(29), 0u);
    EXPECT_EQ(advertsOver(1), 1u);
    EXPECT_EQ(advertsOver(60), 2u);
}

TEST_F(AdvertTimerTest, AZeroPeriodDoesNotFloodTheWrapper) {
    every("0");
    size_t adverts = 0;
    for (int frame = 0; frame < 150; ++frame) {  // five seconds at 30 frames a second
        clock.advance(1000.0 / 30);
        loop.runFrame();
    }
    adverts = host.adLocations().size();
    // Zero counts as five seconds, which is also the length of this run. The rounded frame steps
    // may end just before or after that point, so none and one are both right.
    EXPECT_LE(adverts, 1u);
}

TEST_F(AdvertTimerTest, AnUnusablePeriodStopsTheTimerAndStartsNone) {
    every("10");
    // The action reports success even though it only stops the running timer.
    EXPECT_TRUE(every("-3"));
    EXPECT_EQ(advertsOver(30), 0u);
    every("10");
    every("NaN");
    EXPECT_EQ(advertsOver(30), 0u);
}

TEST_F(AdvertTimerTest, TheTimerEndsWithTheModule) {
    every("10");
    EXPECT_EQ(advertsOver(10), 1u);
    module.stop();
    EXPECT_EQ(advertsOver(30), 0u);
    // Goes beyond the silence above: no timer is left in the loop under the module's owner.
    EXPECT_EQ(loop.activeTimers(module.scope().owner()), 0u);
}

TEST_F(AdvertTimerTest, TicksBeforeTheApiExistsFailQuietly) {
    // A game whose bridge never bound: each tick meets the API's error, which ends only the tick.
    testhost::TestGameModule unbound;
    Show3rdPartyAdEveryXSeconds action("sorrelbyQVGameAPI-show3rdPartyAdEveryXSeconds");
    FunctionBase::Arguments args{text("10")};
    // Runs inside the second module, so the bound bridge of the fixture is not the one the ticks
    // meet.
    unbound.run([&] { action.execute(nullptr, args); });
    EXPECT_EQ(advertsOver(10), 0u);
    EXPECT_TRUE(trace.contains("QVGameAPI Not initialized"));
    // The failed tick must not cancel the timer.
    EXPECT_TRUE(action.timerRunning());
}

}  // namespace
}  // namespace lumora::bridge::testing
