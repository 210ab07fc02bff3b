/*
 * Drives the event loop by hand: a test queues work, moves a manual clock, calls runFrame and
 * compares what the callbacks recorded. Timers are measured against that clock, so a delayed one
 * comes due only after the test advances it. Work is charged to the owner whose OwnerScope is open
 * when it is queued; that owner gets its errors, and killing the owner ends its work. Further
 * tests cover held objects, local time, random sources and error reporting.
 */
#include "runtime/core/EventLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/CodedError.h"
#include "runtime/core/Random.h"
#include "runtime/core/Trace.h"

namespace rt {
namespace {

struct LoopFixture : ::testing::Test {
    ManualClock clock;
    // The loop takes the clock in its initializer, so clock has to be declared first. It is then
    // also destroyed after the loop.
    EventLoop loop{clock};
    std::vector<std::string> log;
};

TEST_F(LoopFixture, DeliversPhasesInOrderEachFrame) {
    loop.addPoller([&] { log.push_back("poll"); });
    loop.setTimeout(0, [&] { log.push_back("once"); });
    loop.setInterval(10, [&] { log.push_back("repeat"); });
    loop.post([&] { log.push_back("completion"); });
    loop.addFrameListener([&] { log.push_back("frame"); });
    loop.setRenderHook([&] { log.push_back("render"); });
    // Ten milliseconds make the interval due in the same frame as the zero timeout, so one frame
    // logs all six callbacks.
    clock.advance(10);
    loop.runFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"poll", "once", "repeat", "completion", "frame", "render"}));
}

TEST_F(LoopFixture, OneShotTimersFireOnceInDueOrder) {
    loop.setTimeout(30, [&] { log.push_back("30"); });
    loop.setTimeout(10, [&] { log.push_back("10"); });
    // Same delay as the timer before it: ties go by order of creation, so 10 comes before 10b.
    loop.setTimeout(10, [&] { log.push_back("10b"); });
    clock.advance(5);
    loop.runFrame();
    EXPECT_TRUE(log.empty());
    // The clock now reads 105, past both due times. The second frame at that same time shows that
    // fired timers do not come back.
    clock.advance(100);
    loop.runFrame();
    loop.runFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"10", "10b", "30"}));
}

TEST_F(LoopFixture, RepeatingTimerFiresAtMostOncePerFrameAndStops) {
    int n = 0;
    auto id = loop.setInterval(10, [&] { ++n; });
    // At 35 the periods ending at 10, 20 and 30 have passed, yet one tick is delivered: missed
    // periods are not made up. The next tick is seen at 45.
    clock.advance(35);
    loop.runFrame();
    EXPECT_EQ(n, 1);
    clock.advance(10);
    loop.runFrame();
    EXPECT_EQ(n, 2);
    loop.clearTimer(id);
    clock.advance(100);
    loop.runFrame();
    EXPECT_EQ(n, 2);
    EXPECT_FALSE(loop.timerActive(id));
}

TEST_F(LoopFixture, BadDelaysAndPeriodsAreClamped) {
    int once = 0, rep = 0;
    // NaN compares false with every number, so a plain due-time comparison might never fire this
    // timer. Both it and the negative delay have to run by the frame at 1 ms.
    loop.setTimeout(std::nan(""), [&] { ++once; });
    loop.setTimeout(-5, [&] { ++once; });
    // A zero period must not keep the timer phase busy forever; one tick is expected in the frame.
    loop.setInterval(0, [&] { ++rep; });
    clock.advance(1);
    loop.runFrame();
    EXPECT_EQ(once, 2);
    EXPECT_EQ(rep, 1);
}

TEST_F(LoopFixture, WorkAddedDuringAPhaseWaitsForTheNextFrame) {
    loop.setTimeout(0, [&] {
        log.push_back("t1");
        loop.setTimeout(0, [&] { log.push_back("t2"); });
    });
    loop.post([&] {
        log.push_back("p1");
        loop.post([&] { log.push_back("p2"); });
    });
    // The clock never moves in this test, so t2 is already due and is still held back. Otherwise a
    // callback that queues itself again could keep a phase from ending.
    loop.runFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"t1", "p1"}));
    loop.runFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"t1", "p1", "t2", "p2"}));
}

TEST_F(LoopFixture, FrameListenerMayRemoveItselfAndOthers) {
    // Both ids are captured by reference and read only once the frame runs, when second has its
    // real value.
    EventLoop::Id second = 0;
    EventLoop::Id first = loop.addFrameListener([&] {
        log.push_back("a");
        loop.removeFrameListener(first);
        loop.removeFrameListener(second);
    });
    second = loop.addFrameListener([&] { log.push_back("b"); });
    // b is registered when this frame starts but is removed before its turn, so it is skipped in
    // this very frame.
    loop.runFrame();
    loop.runFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
}

TEST_F(LoopFixture, KilledOwnerLeavesNothingRunning) {
    OwnerId mod = Owners::create("module");
    int n = 0;
    {
        OwnerScope scope(mod);
        loop.setTimeout(10, [&] { ++n; });
        loop.setInterval(10, [&] { ++n; });
        loop.addFrameListener([&] {
            ++n;
            // Work started from the module's callbacks belongs to the module too.
            loop.setTimeout(0, [&] { ++n; });
        });
        loop.post([&] { ++n; });
    }
    // The clock has not moved, so neither 10 ms timer fires. The listener's zero timeout is queued
    // after the timer phase and stays pending, which makes three active timers.
    loop.runFrame();
    EXPECT_EQ(n, 2);  // the completion and the frame listener
    EXPECT_EQ(loop.activeTimers(mod), 3u);
    Owners::kill(mod);
    // All three timers would be due by now, so an unchanged n shows that the kill stopped them.
    clock.advance(100);
    loop.runFrame();
    EXPECT_EQ(n, 2);
    EXPECT_EQ(loop.activeTimers(mod), 0u);
    EXPECT_EQ(loop.activeFrameListeners(mod), 0u);
}

// Held objects live until released (or until the loop goes), and one that holds or releases
// from its own destructor does not upset the loop.
TEST(EventLoopHold, ObjectsLiveUntilReleasedOrUntilTheLoopEnds) {
    ManualClock clock;
    auto loop = std::make_unique<EventLoop>(clock);
    auto released = std::make_shared<int>(1);
    auto kept = std::make_shared<int>(2);
    // Taken before the moves below, which leave the loop with the only strong references; expiry
    // then tells when the loop let go.
    std::weak_ptr<int> releasedWeak = released, keptWeak = kept;
    const EventLoop::Id first = loop->hold(std::move(released));
    loop->hold(std::move(kept));
    EXPECT_EQ(loop->heldCount(), 2u);
    EXPECT_FALSE(releasedWeak.expired());

    loop->release(first);
    loop->release(first);  // a second release is nothing
    EXPECT_TRUE(releasedWeak.expired());
    EXPECT_FALSE(keptWeak.expired());

    struct ReleasesItself {
        EventLoop* loop;
        // hold returns the id after the object has been built, so the object reads it through a
        // pointer.
        EventLoop::Id* id;
        ~ReleasesItself() {
            loop->release(*id);
            loop->hold(std::make_shared<int>(3));
        }
    };
    EventLoop::Id selfId = 0;
    selfId = loop->hold(std::make_shared<ReleasesItself>(ReleasesItself{loop.get(), &selfId}));
    loop.reset();
    EXPECT_TRUE(keptWeak.expired());
}

// Each held object that holds the next one while it is destroyed: the loop frees the whole chain.
TEST(EventLoopHold, AChainOfObjectsHoldingTheNextWhileDestroyedIsFreedWhole) {
    ManualClock clock;
    auto loop = std::make_unique<EventLoop>(clock);
    // The last of the chain owns `last`.
    struct HoldsNext {
        // Lets make_shared build the object in place. A temporary would run the destructor too and
        // hold an extra object.
        HoldsNext(EventLoop* l, int n, std::shared_ptr<int> p) : loop(l), left(n), last(std::move(p)) {}
        ~HoldsNext() {
            if (left > 0) loop->hold(std::make_shared<HoldsNext>(loop, left - 1, std::move(last)));
        }
        EventLoop* loop;
        int left;
        std::shared_ptr<int> last;
    };
    auto last = std::make_shared<int>(4);
    std::weak_ptr<int> lastWeak = last;
    // Destroying left 3 holds left 2, then 1, then 0, which holds nothing more and frees `last`.
    // The loop has to keep draining what is added while it is being destroyed.
    loop->hold(std::make_shared<HoldsNext>(loop.get(), 3, std::move(last)));
    loop.reset();
    EXPECT_TRUE(lastWeak.expired());
}

TEST(ManualClockTest, ReportsLocalTimeFromItsStart) {
    ManualClock clock;
    clock.setLocalStart({2014, 3, 5, 10, 30, 0, 0});
    // 90,000 ms are 90 seconds, so 10:30:00 becomes 10:31:30 with the carry into the minutes.
    clock.advance(90'000);
    LocalTime t = clock.localTime();
    EXPECT_EQ(t.year, 2014);
    EXPECT_EQ(t.month, 3);
    EXPECT_EQ(t.day, 5);
    EXPECT_EQ(t.hour, 10);
    EXPECT_EQ(t.minute, 31);
    EXPECT_EQ(t.second, 30);
}

TEST(RandomTest, SourcesStayInUnitInterval) {
    DefaultRandom r(42);
    for (int i = 0; i < 10000; ++i) {
        double v = r.next();
        ASSERT_GE(v, 0.0);
        ASSERT_LT(v, 1.0);
    }
    // The fourth draw below gives 0.25 again: the sequence starts over after its last value.
    SequenceRandom s({0.25, 0.75, 1.0});
    EXPECT_EQ(s.next(), 0.25);
    EXPECT_EQ(s.next(), 0.75);
    EXPECT_EQ(s.next(), 0.0);  // out-of-range values are refused
    EXPECT_EQ(s.next(), 0.25);
}

}  // namespace
}  // namespace rt

namespace rt {
namespace {

TEST_F(LoopFixture, ErrorInOneCallbackIsReportedToItsOwnerAndTheFrameGoesOn) {
    OwnerId mod = Owners::create("faulty");
    std::vector<std::string> errors;
    // An exception that carries no code arrives with id 0, as in "frame#0"; the CodedError passes
    // its 1009 on.
    Owners::setErrorHandler(mod, [&](const std::string& message, int id) {
        errors.push_back(message + "#" + std::to_string(id));
    });
    {
        OwnerScope scope(mod);
        loop.setTimeout(0, [] { throw CodedError("boom", 1009); });
        loop.addFrameListener([] { throw std::runtime_error("frame"); });
    }
    // Queued outside the scope and after the failing callbacks, so these show that a throw ends
    // neither its phase nor the work of other owners.
    loop.setTimeout(0, [&] { log.push_back("next timer"); });
    loop.addFrameListener([&] { log.push_back("next frame listener"); });
    loop.runFrame();
    EXPECT_EQ(errors, (std::vector<std::string>{"boom#1009", "frame#0"}));
    EXPECT_EQ(log, (std::vector<std::string>{"next timer", "next frame listener"}));
    Owners::kill(mod);
}

TEST(OwnersTest, ErrorWithoutHandlerGoesToDebugSink) {
    TraceCapture capture;
    OwnerId mod = Owners::create("quiet");
    // The exception must not leave runGuarded, or the test would fail before the sink is checked.
    Owners::runGuarded(mod, [] { throw std::runtime_error("lost"); });
    EXPECT_TRUE(capture.contains("Uncaught error in quiet: lost"));
    Owners::kill(mod);
}

}  // namespace
}  // namespace rt
