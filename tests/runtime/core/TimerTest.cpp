#include "runtime/core/Timer.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace rt {
namespace {

struct TimerFixture : ::testing::Test {
    ManualClock clock;
    EventLoop loop{clock};
    int ticks = 0;

    // Moves the clock to `ms` since the start and runs one frame there.
    void frameAt(double ms) {
        clock.set(ms);
        loop.runFrame();
    }
};

TEST_F(TimerFixture, OneShotTicksOnceWhenItsDelayHasPassed) {
    Timer t(250, Timer::Mode::OneShot, [&] { ++ticks; }, &loop);
    t.start();
    EXPECT_TRUE(t.running());
    frameAt(249);
    EXPECT_EQ(ticks, 0);
    frameAt(250);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(t.running());
    frameAt(1000);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(t.currentCount(), 1u);
}

TEST_F(TimerFixture, RepeatingTicksEveryPeriodUntilStopped) {
    Timer t(100, Timer::Mode::Repeating, [&] { ++ticks; }, &loop);
    t.start();
    for (double ms : {99.0, 100.0, 150.0, 200.0, 300.0}) frameAt(ms);
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(t.running());
    t.stop();
    EXPECT_FALSE(t.running());
    frameAt(1000);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(t.currentCount(), 3u);
}

TEST_F(TimerFixture, StartingARunningTimerKeepsItsDueTimeAndAStoppedOneStartsAfresh) {
    Timer t(1000, Timer::Mode::OneShot, [&] { ++ticks; }, &loop);
    t.start();
    frameAt(600);
    t.start();  // changes nothing: still due at 1000
    frameAt(1000);
    EXPECT_EQ(ticks, 1);

    t.start();  // from 1000: due at 2000
    frameAt(1500);
    t.stop();
    t.start();  // from 1500: due at 2500
    frameAt(2000);
    EXPECT_EQ(ticks, 1);
    frameAt(2500);
    EXPECT_EQ(ticks, 2);
}

TEST_F(TimerFixture, ResetStopsAndCountsFromZero) {
    Timer t(10, Timer::Mode::Repeating, [&] { ++ticks; }, &loop);
    t.start();
    frameAt(10);
    frameAt(20);
    EXPECT_EQ(t.currentCount(), 2u);
    t.reset();
    EXPECT_FALSE(t.running());
    EXPECT_EQ(t.currentCount(), 0u);
    frameAt(100);
    EXPECT_EQ(ticks, 2);
}

TEST_F(TimerFixture, TickMayRestartOrDestroyItsOwnTimer) {
    // A one-shot that starts itself again from its tick runs once per delay.
    std::optional<Timer> again;
    again.emplace(50, Timer::Mode::OneShot, [&] { ++ticks; again->start(); }, &loop);
    again->start();
    for (double ms : {50.0, 100.0, 150.0}) frameAt(ms);
    EXPECT_EQ(ticks, 3);
    again.reset();

    // A repeating timer destroyed by its own tick never ticks again.
    int gone = 0;
    std::unique_ptr<Timer> doomed;
    doomed = std::make_unique<Timer>(10, Timer::Mode::Repeating, [&] { ++gone; doomed.reset(); }, &loop);
    doomed->start();
    frameAt(200);
    frameAt(210);
    EXPECT_EQ(gone, 1);
    EXPECT_EQ(doomed, nullptr);
}

TEST_F(TimerFixture, TimerStartedByAModuleDiesWithIt) {
    OwnerId mod = Owners::create("module");
    Timer t(100, Timer::Mode::Repeating, [&] { ++ticks; }, &loop);
    {
        OwnerScope scope(mod);
        t.start();
    }
    EXPECT_EQ(loop.activeTimers(mod), 1u);
    frameAt(100);
    Owners::kill(mod);
    EXPECT_FALSE(t.running());
    frameAt(500);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(loop.activeTimers(mod), 0u);
    // Started again by the system, it runs as the system.
    t.start();
    frameAt(600);
    EXPECT_EQ(ticks, 2);
}

TEST_F(TimerFixture, DestroyingTheTimerCancelsItsTick) {
    {
        Timer t(10, Timer::Mode::OneShot, [&] { ++ticks; }, &loop);
        t.start();
    }
    frameAt(100);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(loop.activeTimers(kSystemOwner), 0u);
}

TEST(TimerLoopTest, UsesTheCurrentLoopAtStartAndOutlivesItSafely) {
    Timer t(10, Timer::Mode::OneShot, [] {});
    t.start();  // no loop at all: stays stopped
    EXPECT_FALSE(t.running());
    {
        ManualClock clock;
        EventLoop loop(clock);
        EventLoop::setCurrent(&loop);
        t.start();
        EXPECT_TRUE(t.running());
        EventLoop::setCurrent(nullptr);
    }
    EXPECT_FALSE(t.running());
    t.stop();  // the loop is gone: nothing to clear
    t.start();
    EXPECT_FALSE(t.running());
}

}  // namespace
}  // namespace rt
