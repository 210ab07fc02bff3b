/*
 * Checks that the display tree stays consistent through edits, and that objects hear about joining
 * and leaving a stage the right number of times. A table of single operations runs against a small
 * fixed tree and compares child order, parent links and the accepted result. The stage tests count
 * announcements per object while a subtree is attached, moved and detached, also by handlers that
 * change the tree in the middle of an announcement. The last tests follow one event through its
 * phases and let handlers drop the objects on its path.
 */
#include "runtime/display/DisplayObjectContainer.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "runtime/display/Stage.h"
#include "tests/runtime/display/DisplayTestSupport.h"

namespace rt {
namespace {

using testing::box;
using testing::Box;
using testing::EventLog;

// Joins the child names with spaces in index order, so one string comparison checks both
// membership and order. An empty container gives an empty string.
std::string names(const DisplayObjectContainer& c) {
    std::string out;
    for (const auto& ch : c.children()) out += (out.empty() ? "" : " ") + ch->name();
    return out;
}

// root holds a, b, c; `other` is a second, empty container; d is loose.
struct Tree {
    // These references keep a node alive after an operation takes it out of the tree, so the
    // checks can still look at it.
    std::shared_ptr<Box> root = box("root"), other = box("other");
    std::shared_ptr<Box> a = box("a"), b = box("b"), c = box("c"), d = box("d");
    Tree() {
        root->addChild(a);
        root->addChild(b);
        root->addChild(c);
    }
};

// One operation and the state it must leave behind. A refused operation has to leave both
// containers as they were.
struct TreeCase {
    const char* what;
    // Returns whether the operation took effect. Methods that return a pointer or a count are
    // reduced to bool inside each case.
    std::function<bool(Tree&)> op;
    bool accepted;
    const char* rootAfter;
    const char* otherAfter;
};

TEST(DisplayObjectContainer, TreeOperations) {
    // A new child may go in at 0 to 3, since 3 appends to three children, while an existing child
    // can only be set to 0 to 2. Moving a to index 2 gives "b c a": the index is the place after
    // the move. Ranges include both ends, so removing 0 to 1 takes a and b and leaves c.
    const TreeCase cases[] = {
        {"insert in the middle", [](Tree& t) { return t.root->addChildAt(t.d, 1) != nullptr; }, true, "a d b c", ""},
        {"insert at the end", [](Tree& t) { return t.root->addChildAt(t.d, 3) != nullptr; }, true, "a b c d", ""},
        {"insert past the end", [](Tree& t) { return t.root->addChildAt(t.d, 4) != nullptr; }, false, "a b c", ""},
        {"insert at a negative index", [](Tree& t) { return t.root->addChildAt(t.d, -1) != nullptr; }, false, "a b c", ""},
        {"null child", [](Tree& t) { return t.root->addChild(nullptr) != nullptr; }, false, "a b c", ""},
        {"own child again goes on top", [](Tree& t) { return t.root->addChild(t.a) != nullptr; }, true, "b c a", ""},
        {"own child again at an index", [](Tree& t) { return t.root->addChildAt(t.c, 0) != nullptr; }, true, "c a b", ""},
        {"move to another parent", [](Tree& t) { return t.other->addChild(t.b) != nullptr; }, true, "a c", "b"},
        {"set index to the top", [](Tree& t) { return t.root->setChildIndex(t.a.get(), 2); }, true, "b c a", ""},
        {"set index out of range", [](Tree& t) { return t.root->setChildIndex(t.a.get(), 3); }, false, "a b c", ""},
        {"set index of a stranger", [](Tree& t) { return t.root->setChildIndex(t.d.get(), 0); }, false, "a b c", ""},
        {"swap", [](Tree& t) { return t.root->swapChildren(t.a.get(), t.c.get()); }, true, "c b a", ""},
        {"swap with a stranger", [](Tree& t) { return t.root->swapChildren(t.a.get(), t.d.get()); }, false, "a b c", ""},
        {"remove at an index", [](Tree& t) { return t.root->removeChildAt(1) != nullptr; }, true, "a c", ""},
        {"remove at a bad index", [](Tree& t) { return t.root->removeChildAt(3) != nullptr; }, false, "a b c", ""},
        {"remove a stranger", [](Tree& t) { return t.root->removeChild(t.d.get()) != nullptr; }, false, "a b c", ""},
        {"remove from an index on", [](Tree& t) { return t.root->removeChildren(1) == 2; }, true, "a", ""},
        {"remove a closed range", [](Tree& t) { return t.root->removeChildren(0, 1) == 2; }, true, "c", ""},
        {"remove a reversed range", [](Tree& t) { return t.root->removeChildren(2, 1) > 0; }, false, "a b c", ""},
        {"add to itself", [](Tree& t) { return t.root->addChild(t.root) != nullptr; }, false, "a b c", ""},
        {"add an ancestor into its child", [](Tree& t) { return t.a->addChild(t.root) != nullptr; }, false, "a b c", ""},
        {"add an ancestor two levels down",
         [](Tree& t) {
             // Builds root, a, d as a chain. Adding root to d would close a cycle, so the check
             // has to look beyond the direct parent.
             t.a->addChild(t.d);
             return t.d->addChild(t.root) != nullptr;
         },
         false, "a b c", ""},
        {"add a stage", [](Tree& t) { return t.root->addChild(std::make_shared<Stage>()) != nullptr; }, false, "a b c", ""},
    };
    for (const auto& tc : cases) {
        // A fresh tree per case, so no case depends on the ones before it.
        Tree t;
        EXPECT_EQ(tc.op(t), tc.accepted) << tc.what;
        EXPECT_EQ(names(*t.root), tc.rootAfter) << tc.what;
        EXPECT_EQ(names(*t.other), tc.otherAfter) << tc.what;
        // Every child points back at the container that holds it.
        for (auto* c : {t.root.get(), t.other.get()})
            for (const auto& ch : c->children()) EXPECT_EQ(ch->parent(), c) << tc.what;
        // The opposite direction: an object that names a parent must be found in that parent's
        // list. This also covers parents other than root and other, such as a holding d in the
        // two-level case.
        for (auto* loose : {t.a.get(), t.b.get(), t.c.get(), t.d.get()}) {
            if (loose->parent()) {
                EXPECT_GE(loose->parent()->getChildIndex(loose), 0) << tc.what;
            }
        }
    }
}

TEST(DisplayObjectContainer, LookUpsAnswerNoneWhenTheyMiss) {
    Tree t;
    // d is now a grandchild of root. contains sees it and counts the container itself, while the
    // lookups by name and index stop at direct children.
    t.b->addChild(t.d);
    EXPECT_EQ(t.root->getChildAt(-1), nullptr);
    EXPECT_EQ(t.root->getChildAt(3), nullptr);
    EXPECT_EQ(t.root->getChildAt(2), t.c);
    EXPECT_EQ(t.root->getChildByName("b"), t.b);
    EXPECT_EQ(t.root->getChildByName("d"), nullptr);  // only direct children
    EXPECT_EQ(t.root->getChildIndex(t.d.get()), -1);
    EXPECT_EQ(t.root->getChildIndex(nullptr), -1);
    EXPECT_TRUE(t.root->contains(t.root.get()));
    EXPECT_TRUE(t.root->contains(t.d.get()));
    EXPECT_FALSE(t.b->contains(t.a.get()));
    EXPECT_FALSE(t.root->contains(nullptr));
    // The topmost ancestor counts as the root even though no stage is involved.
    EXPECT_EQ(t.d->root(), t.root.get());
}

// The child is still referenced here when its parent dies, so its link to the parent must be
// cleared or it would dangle.
TEST(DisplayObjectContainer, ChildOutlivingItsParentForgetsIt) {
    auto child = box("child");
    {
        auto parent = box("parent");
        parent->addChild(child);
    }
    EXPECT_EQ(child->parent(), nullptr);
}

// Counts stage announcements per object.
struct StageCounts {
    std::map<std::string, int> added, removed;
    void watch(DisplayObject& o) {
        // The name is copied when watch is called, but the counters are reached through this, so
        // the StageCounts must stay in place while the handlers can run.
        o.addEventListener(Event::ADDED_TO_STAGE, [this, n = o.name()](Event&) { ++added[n]; });
        o.addEventListener(Event::REMOVED_FROM_STAGE, [this, n = o.name()](Event&) { ++removed[n]; });
    }
};

struct StageTree : ::testing::Test {
    std::shared_ptr<Stage> stage = std::make_shared<Stage>();
    // SetUp puts holder on the stage and builds p with children c1 and c2, and g under c1. p
    // itself stays off stage, so each test decides when the subtree is attached.
    std::shared_ptr<Box> holder = box("holder"), p = box("p"), c1 = box("c1"), g = box("g"), c2 = box("c2");
    StageCounts counts;
    void SetUp() override {
        stage->addChild(holder);
        p->addChild(c1);
        c1->addChild(g);
        p->addChild(c2);
        for (auto* o : {p.get(), c1.get(), g.get(), c2.get()}) counts.watch(*o);
    }
    void expectEach(const std::map<std::string, int>& got, int n) {
        // A name gets an entry only with its first announcement, so a missing one counts as zero.
        // The map is const, which rules out operator[].
        for (const char* name : {"p", "c1", "g", "c2"}) EXPECT_EQ(got.count(name) ? got.at(name) : 0, n) << name;
    }
};

TEST_F(StageTree, EachAttachAndDetachIsAnnouncedOnceToTheWholeSubtree) {
    EventLog log;
    log.listen(*p, {Event::ADDED, Event::REMOVED});
    log.listen(*c1, {Event::ADDED, Event::REMOVED});

    // c1 is listened to as well, yet only p is logged: ADDED concerns the object that was added,
    // while the stage announcement reaches its descendants too.
    stage->addChild(p);
    expectEach(counts.added, 1);
    expectEach(counts.removed, 0);
    EXPECT_EQ(log.take(), (std::vector<std::string>{"p:added"}));

    // p leaves one parent before it joins the next, so the whole subtree hears one removal and one
    // more addition, although it ends up on the same stage.
    holder->addChild(p);  // a move between two on-stage parents
    expectEach(counts.added, 2);
    expectEach(counts.removed, 1);
    EXPECT_EQ(log.take(), (std::vector<std::string>{"p:removed", "p:added"}));

    stage->addChild(holder);  // a reorder within the same parent announces nothing
    expectEach(counts.added, 2);

    holder->removeChild(p.get());
    expectEach(counts.removed, 2);
    EXPECT_EQ(p->stage(), nullptr);

    p->addChild(c1);  // off stage: no stage announcements
    expectEach(counts.added, 2);
}

TEST_F(StageTree, AddedAndRemovedBubbleToTheNewParent) {
    EventLog log;
    log.listen(*holder, {Event::ADDED, Event::REMOVED});
    // The log names the listening object, so "holder:added" means that p's event bubbled up. The
    // removal event has to reach holder as well, although p is leaving it.
    holder->addChild(p);
    holder->removeChild(p.get());
    EXPECT_EQ(log.take(), (std::vector<std::string>{"holder:added", "holder:removed"}));
}

TEST_F(StageTree, HandlerThatDetachesDuringTheAnnouncementKeepsCountsPaired) {
    // Runs while addChild is still announcing. p and c1 have been told by then and must hear the
    // removal; g has not, so it must hear neither.
    c1->addEventListener(Event::ADDED_TO_STAGE, [this](Event&) { stage->removeChild(p.get()); });
    stage->addChild(p);
    EXPECT_EQ(p->stage(), nullptr);
    // Whoever was told about the attach was also told about the detach; g never was on stage
    // by the time its turn came.
    for (const char* name : {"p", "c1", "g", "c2"}) EXPECT_EQ(counts.added[name], counts.removed[name]) << name;
    EXPECT_EQ(counts.added["g"], 0);
    stage->addChild(p);  // the handler runs again, nothing gets a second announcement out of turn
    for (const char* name : {"p", "c1", "g", "c2"}) EXPECT_EQ(counts.added[name], counts.removed[name]) << name;
}

TEST_F(StageTree, HandlerThatMovesADescendantDuringTheAnnouncementDoesNotRepeatIt) {
    // p's handler moves c1 under c2 before c1's turn comes: c1 and g are told by that add,
    // and not a second time by the announcement that is still walking the old tree.
    p->addEventListener(Event::ADDED_TO_STAGE, [this](Event&) { c2->addChild(c1); });
    stage->addChild(p);
    // The move in the handler takes c1 away before it was told of any stage, so it causes no
    // removal announcement. c2, now the parent of c1, still gets its own single addition.
    expectEach(counts.added, 1);
    expectEach(counts.removed, 0);
}

TEST_F(StageTree, ObjectsOfADestroyedStageAreAnnouncedOnTheNextOne) {
    stage->addChild(p);
    // If p still counted as on stage after this, the next attach would look like no change and the
    // count would stay at 1.
    stage.reset();
    EXPECT_EQ(p->parent(), nullptr);
    auto next = std::make_shared<Stage>();
    next->addChild(p);
    expectEach(counts.added, 2);
}

TEST_F(StageTree, EventPhasesFollowTheTree) {
    stage->addChild(p);
    std::vector<std::string> seen;
    // Builds a handler that logs its tag followed by the phase number. The tag is copied into the
    // handler, while seen is shared by reference.
    auto note = [&seen](const char* tag) {
        return [&seen, tag](Event& e) { seen.push_back(std::string(tag) + std::to_string(int(e.eventPhase()))); };
    };
    stage->addEventListener("poke", note("stage-capture"), true);
    p->addEventListener("poke", note("p-capture"), true);
    g->addEventListener("poke", note("g"));
    c1->addEventListener("poke", note("c1"));
    stage->addEventListener("poke", note("stage"));
    // The second argument makes the event bubble. The path is stage, p, c1, g: capture runs down
    // it as phase 1, g is the target in phase 2, and the bubble climbs back in phase 3, so "c13"
    // is c1 in phase 3. p listens for capture only and is silent on the way up.
    Event e("poke", true);
    g->dispatchEvent(e);
    EXPECT_EQ(seen, (std::vector<std::string>{"stage-capture1", "p-capture1", "g2", "c13", "stage3"}));
}

TEST_F(StageTree, HandlersMayRemoveTheirOwnObjectOrDropTheWholeSubtree) {
    stage->addChild(p);
    int stageSaw = 0, c1Saw = 0;
    // g removes itself and the test lets go of it: the bubble still reaches c1 and the stage.
    g->addEventListener("poke", [this](Event& e) {
        // After this and the reset, neither the tree nor the fixture refers to g, although its own
        // dispatch is still running. The dispatch has to keep the path it started with.
        c1->removeChild(static_cast<DisplayObject*>(e.target()));
        g.reset();
    });
    c1->addEventListener("poke", [&](Event&) {
        ++c1Saw;
        // Now drop everything below the stage.
        stage->removeChildren();
        p.reset();
        c1.reset();
        c2.reset();
    });
    stage->addEventListener("poke", [&](Event&) { ++stageSaw; });
    {
        // The block ends the event's life before the results are checked.
        Event e("poke", true);
        g->dispatchEvent(e);
    }
    EXPECT_EQ(c1Saw, 1);
    EXPECT_EQ(stageSaw, 1);
    EXPECT_EQ(stage->numChildren(), 0);
}

}  // namespace
}  // namespace rt
