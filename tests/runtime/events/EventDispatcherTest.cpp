/*
 * Pins down how an event travels and how listeners come and go. PhaseFixture builds a root, mid,
 * leaf chain whose listeners write to a shared log, so one string comparison shows both the order
 * and the phase of the calls. The other tests use lone nodes and look at priority, handles,
 * changes made during a dispatch, and lifetime. Listeners capture locals by reference, so those
 * locals must outlive the dispatches in the test.
 */
#include "runtime/events/EventDispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rt {
namespace {

// A dispatcher with an explicit parent chain, standing in for a display tree.
class Node : public EventDispatcher {
public:
    explicit Node(std::string name, std::shared_ptr<Node> parent = nullptr)
        : name(std::move(name)), parent(std::move(parent)) {}
    std::string name;
    // Strong references run only from child to parent, so a chain has no cycle and a leaf keeps
    // its ancestors alive.
    std::shared_ptr<Node> parent;

protected:
    // Walks from the nearest parent up, then writes the list reversed, so out is root first and
    // leaves out the node itself. For leaf, up is {mid, root} and out becomes {root, mid}. assign
    // also drops whatever out held before.
    void ancestors(std::vector<std::shared_ptr<EventDispatcher>>& out) const override {
        std::vector<std::shared_ptr<EventDispatcher>> up;
        for (auto p = parent; p; p = p->parent) up.push_back(p);
        out.assign(up.rbegin(), up.rend());
    }
};

struct PhaseFixture : ::testing::Test {
    std::shared_ptr<Node> root = std::make_shared<Node>("root");
    std::shared_ptr<Node> mid = std::make_shared<Node>("mid", root);
    std::shared_ptr<Node> leaf = std::make_shared<Node>("leaf", mid);
    std::vector<std::string> log;

    void listenAll(const std::string& type) {
        for (auto n : {root, mid, leaf}) {
            // Capture the name, not the node: a node holding a listener that holds the node leaks.
            n->addEventListener(type, [this, name = n->name](Event& e) { log.push_back(name + ":capture:" + std::to_string(int(e.eventPhase()))); }, true);
            n->addEventListener(type, [this, name = n->name](Event& e) { log.push_back(name + ":" + std::to_string(int(e.eventPhase()))); });
        }
    }
};

TEST_F(PhaseFixture, CaptureTargetBubbleOrder) {
    listenAll("click");
    Event e("click", true);
    leaf->dispatchEvent(e);
    // The phases print as 1 for capture, 2 for target and 3 for bubble. The leaf's capture
    // listener is registered too but must not run at the target, hence no "leaf:capture" entry.
    EXPECT_EQ(log, (std::vector<std::string>{"root:capture:1", "mid:capture:1", "leaf:2", "mid:3", "root:3"}));
    EXPECT_EQ(e.eventPhase(), EventPhase::None);
}

TEST_F(PhaseFixture, NonBubblingEventsStopAtTarget) {
    listenAll("x");
    Event e("x", false);
    leaf->dispatchEvent(e);
    EXPECT_EQ(log, (std::vector<std::string>{"root:capture:1", "mid:capture:1", "leaf:2"}));
}

TEST_F(PhaseFixture, StopPropagationFinishesCurrentNodeOnly) {
    // Nothing listens on leaf, so mid first hears the event while it bubbles. mid2 shares the node
    // with the stopping listener and still runs; root is the next node and does not.
    mid->addEventListener("click", [&](Event& e) { log.push_back("mid1"); e.stopPropagation(); });
    mid->addEventListener("click", [&](Event&) { log.push_back("mid2"); });
    root->addEventListener("click", [&](Event&) { log.push_back("root"); });
    Event e("click", true);
    leaf->dispatchEvent(e);
    EXPECT_EQ(log, (std::vector<std::string>{"mid1", "mid2"}));
}

TEST_F(PhaseFixture, StopImmediatePropagationSkipsRemainingListeners) {
    mid->addEventListener("click", [&](Event& e) { log.push_back("mid1"); e.stopImmediatePropagation(); });
    mid->addEventListener("click", [&](Event&) { log.push_back("mid2"); });
    Event e("click", true);
    leaf->dispatchEvent(e);
    EXPECT_EQ(log, (std::vector<std::string>{"mid1"}));
}

TEST(EventDispatcherTest, PriorityThenRegistrationOrder) {
    auto d = std::make_shared<Node>("d");
    std::vector<int> order;
    d->addEventListener("t", [&](Event&) { order.push_back(1); });
    // The arguments after the listener are the capture flag and the priority. Both listeners with
    // priority 5 go ahead of the default ones, and ties keep registration order, giving 2, 4, 1,
    // 3.
    d->addEventListener("t", [&](Event&) { order.push_back(2); }, false, 5);
    d->addEventListener("t", [&](Event&) { order.push_back(3); });
    d->addEventListener("t", [&](Event&) { order.push_back(4); }, false, 5);
    Event e("t");
    d->dispatchEvent(e);
    EXPECT_EQ(order, (std::vector<int>{2, 4, 1, 3}));
}

TEST(EventDispatcherTest, HandlesRemoveAndTest) {
    auto d = std::make_shared<Node>("d");
    int n = 0;
    ListenerHandle h = d->addEventListener("t", [&](Event&) { ++n; });
    EXPECT_TRUE(d->hasEventListener("t"));
    EXPECT_TRUE(d->hasListener("t", h));
    // A handle counts only together with the capture flag it was registered with. The failed
    // removal with the wrong flag must leave the listener in place, or the next removal could not
    // return true.
    EXPECT_FALSE(d->hasListener("t", h, true));
    EXPECT_FALSE(d->removeEventListener("t", h, true));
    EXPECT_TRUE(d->removeEventListener("t", h));
    EXPECT_FALSE(d->hasEventListener("t"));
    Event e("t");
    d->dispatchEvent(e);
    EXPECT_EQ(n, 0);
}

TEST(EventDispatcherTest, ListenerRemovedDuringDispatchDoesNotRunAndAddedWaits) {
    auto d = std::make_shared<Node>("d");
    std::vector<std::string> log;
    // Declared ahead of the first listener, which captures it by reference, and filled in before
    // the dispatch reads it.
    ListenerHandle second;
    d->addEventListener("t", [&](Event&) {
        log.push_back("first");
        d->removeEventListener("t", second);
        // Joins the list while the dispatch is running, so it must not be heard in that same
        // dispatch.
        d->addEventListener("t", [&](Event&) { log.push_back("late"); });
    });
    second = d->addEventListener("t", [&](Event&) { log.push_back("second"); });
    Event e("t");
    d->dispatchEvent(e);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
}

TEST(EventDispatcherTest, PreventDefaultOnlyForCancelable) {
    auto d = std::make_shared<Node>("d");
    d->addEventListener("t", [](Event& e) { e.preventDefault(); });
    Event plain("t");
    // dispatchEvent returns false only when the default was prevented, and preventDefault has no
    // effect on an event that is not cancelable.
    EXPECT_TRUE(d->dispatchEvent(plain));
    Event cancelable("t", false, true);
    EXPECT_FALSE(d->dispatchEvent(cancelable));
}

TEST(EventDispatcherTest, HandlerMayDropLastReferenceToItsTarget) {
    auto d = std::make_shared<Node>("d");
    bool ran = false;
    // d is captured by reference, so this drops the test's only strong reference in the middle of
    // the dispatch. The second listener must still run, and the node must be gone once
    // dispatchEvent has returned.
    d->addEventListener("t", [&](Event&) { d.reset(); });
    d->addEventListener("t", [&](Event&) { ran = true; });
    Event e("t");
    std::weak_ptr<Node> w = d;
    d->dispatchEvent(e);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(w.expired());
}

TEST(EventDispatcherTest, ListenersOfKilledOwnerNeverRun) {
    auto d = std::make_shared<Node>("d");
    OwnerId mod = Owners::create("m");
    int n = 0;
    {
        // The listener belongs to the owner whose scope is open when it is added. The scope has
        // closed by the time of the kill, so the link has to be remembered with the listener.
        OwnerScope s(mod);
        d->addEventListener("t", [&](Event&) { ++n; });
    }
    Owners::kill(mod);
    Event e("t");
    d->dispatchEvent(e);
    EXPECT_EQ(n, 0);
    EXPECT_FALSE(d->hasEventListener("t"));
}

TEST(EventDispatcherTest, BroadcastReachesListenersAnywhereAndSkipsDestroyed) {
    auto a = std::make_shared<Node>("a");
    auto b = std::make_shared<Node>("b");
    std::vector<std::string> log;
    a->addEventListener(Event::ENTER_FRAME, [&](Event&) {
        log.push_back("a");
        b.reset();  // destroyed before its turn
    });
    b->addEventListener(Event::ENTER_FRAME, [&](Event&) { log.push_back("b"); });
    Event e(Event::ENTER_FRAME);
    // The expected log relies on a being served before b, which matches the order of registration.
    // In the second broadcast b is already null, so resetting it again does nothing.
    EventDispatcher::broadcast(e);
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    Event e2(Event::ENTER_FRAME);
    EventDispatcher::broadcast(e2);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "a"}));
}

}  // namespace
}  // namespace rt
