/*
 * Keeps an ordered list of shared children in step with each child's parent_ pointer, and
 * announces additions and removals by events. Adding checks the request, takes the child from its
 * old parent, inserts it, then sends ADDED and ADDED_TO_STAGE; removing sends its events first and
 * unlinks last. Handlers run in the middle of both and may rearrange the tree, so parent_ is read
 * again before the next step relies on it. Bounds and shape tests recurse through the same list.
 */
#include "runtime/display/DisplayObjectContainer.h"

#include <algorithm>

#include "runtime/core/Trace.h"
#include "runtime/display/Stage.h"

namespace rt {

namespace {

// Pre-order list of an object and everything in it, taken before any handler runs.
void subtree(const std::shared_ptr<DisplayObject>& o, std::vector<std::shared_ptr<DisplayObject>>& out) {
    // Strong pointers keep each object alive until the caller's loop is done, even if a handler
    // drops it from the tree.
    out.push_back(o);
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(o.get()))
        for (const auto& child : c->children()) subtree(child, out);
}

}  // namespace

// Announces the stage state of an object and its descendants. Each object is told once per
// change: handlers may move objects meanwhile, so each one is checked again just before.
class StageAnnouncer {
public:
    static void attached(const std::shared_ptr<DisplayObject>& root) {
        std::vector<std::shared_ptr<DisplayObject>> all;
        subtree(root, all);
        for (const auto& o : all) {
            // Passes over objects that a nested add in a handler has announced already, and those
            // that a handler has taken off the stage.
            if (o->onStageAnnounced_ || !o->stage()) continue;
            // Set before the dispatch, so a handler that causes another attach of this object
            // finds it done and sends no second event.
            o->onStageAnnounced_ = true;
            Event e(Event::ADDED_TO_STAGE);
            o->dispatchEvent(e);
        }
    }
    // Clears the flags without any event, so that a later attach announces the objects again.
    static void forget(const std::shared_ptr<DisplayObject>& root) {
        std::vector<std::shared_ptr<DisplayObject>> all;
        subtree(root, all);
        for (const auto& o : all) o->onStageAnnounced_ = false;
    }
    // Called while the child is still linked to its parent, so handlers can still reach the stage.
    // As in attached(), the flag changes before the dispatch, which keeps a nested removal from
    // repeating the event.
    static void detaching(const std::shared_ptr<DisplayObject>& root) {
        std::vector<std::shared_ptr<DisplayObject>> all;
        subtree(root, all);
        for (const auto& o : all) {
            if (!o->onStageAnnounced_) continue;
            o->onStageAnnounced_ = false;
            Event e(Event::REMOVED_FROM_STAGE);
            o->dispatchEvent(e);
        }
    }
};

DisplayObjectContainer::DisplayObjectContainer() = default;

DisplayObjectContainer::~DisplayObjectContainer() {
    // Children that live on elsewhere must not point at a dead parent. Only a dying stage can
    // have children on a stage; they are off it now and will be announced again when they
    // are next shown.
    for (auto& c : children_) {
        c->parent_ = nullptr;
        StageAnnouncer::forget(c);
    }
}

// The result is always false, so bool methods return it directly; the others use the comma
// operator to log and then give their own empty value.
bool DisplayObjectContainer::refuse(const char* what) const {
    Trace::debug(std::string("Display list: ") + what + " (in " + name() + ")");
    return false;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChild(std::shared_ptr<DisplayObject> child) {
    // A child that is already here does not lengthen the list, so its last place is one lower:
    // among 3 children a new one goes to 3, an existing one moves to 2.
    int index = numChildren();
    if (child && child->parent_ == this) index = numChildren() - 1;
    return addChildAt(std::move(child), index);
}

void DisplayObjectContainer::insertAt(const std::shared_ptr<DisplayObject>& child, int index) {
    // Handlers of the removal from the old parent may have shortened this list since the index was
    // checked. An index of 5 with 2 children left becomes 2, the end.
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, child);
    child->parent_ = this;
    // Stamping this container's tree is enough: once the child has a parent, its own stamp is no
    // longer read.
    markChanged();
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChildAt(std::shared_ptr<DisplayObject> child, int index) {
    if (!child) return refuse("cannot add a null child"), nullptr;
    if (child.get() == this) return refuse("cannot add an object to itself"), nullptr;
    if (dynamic_cast<Stage*>(child.get())) return refuse("cannot add a stage as a child"), nullptr;
    // A cycle would make the walks up parent_ endless, among them topmost() and contains().
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(child.get()); c && c->contains(this))
        return refuse("cannot add an object into its own descendant"), nullptr;

    // Only a reorder, without events. The list does not grow, so the place just past the end is
    // out of range here though it is allowed for a new child.
    if (child->parent_ == this) {
        if (index < 0 || index >= numChildren()) return refuse("child index out of range"), nullptr;
        setChildIndex(child.get(), index);
        return child;
    }
    if (index < 0 || index > numChildren()) return refuse("child index out of range"), nullptr;

    if (child->parent_) {
        // The old parent lets go of its reference here; the child parameter, held by value, keeps
        // the object alive until it is inserted.
        child->parent_->removeChild(child.get());
        // A handler of the removal may have placed the child somewhere again.
        if (child->parent_) return refuse("child was moved while it was being removed"), nullptr;
        // ... or moved this container into the child.
        if (auto* c = dynamic_cast<DisplayObjectContainer*>(child.get()); c && c->contains(this))
            return refuse("cannot add an object into its own descendant"), nullptr;
    }

    insertAt(child, index);
    Event added(Event::ADDED, true);
    child->dispatchEvent(added);
    // An ADDED handler may have moved the child or taken this container off the stage, so both are
    // asked again. The child is returned either way.
    if (child->parent_ == this && stage()) StageAnnouncer::attached(child);
    return child;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(const DisplayObject* child) {
    int index = getChildIndex(child);
    if (index < 0) return refuse("not a child of this container"), nullptr;
    return removeChildAt(index);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(int index) {
    std::shared_ptr<DisplayObject> child = getChildAt(index);
    if (!child) return refuse("child index out of range"), nullptr;

    // Sent before unlinking because the bubbling path is read from parent_, which must still lead
    // through this container.
    Event removed(Event::REMOVED, true);
    child->dispatchEvent(removed);
    if (child->parent_ == this) StageAnnouncer::detaching(child);
    // Handlers may have moved the child already; only take it out if it is still here.
    if (child->parent_ == this) {
        // Handlers may have shifted the list, so the child is looked up again instead of trusting
        // index.
        auto it = std::find(children_.begin(), children_.end(), child);
        if (it != children_.end()) children_.erase(it);
        child->parent_ = nullptr;
        // Both the tree it leaves and the tree of its own it now heads have changed.
        markChanged();
        child->markChanged();
    }
    return child;
}

int DisplayObjectContainer::removeChildren(int begin, int end) {
    if (begin < 0 || begin > end) return refuse("bad range of children to remove"), 0;
    // With 4 children, begin 1 and the default end, last is 3 and three children are listed. An
    // empty container gives last -1, so even begin 0 returns early.
    int last = std::min(end, numChildren() - 1);
    if (begin > last) return 0;
    // Take the list first: handlers may change the children while they are removed.
    ChildList doomed(children_.begin() + begin, children_.begin() + last + 1);
    int count = 0;
    for (const auto& c : doomed)
        if (c->parent_ == this && removeChild(c.get())) ++count;
    return count;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildByName(const std::string& name) const {
    for (const auto& c : children_)
        if (c->name() == name) return c;
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    // The parent check settles null and foreign objects without a search of the list.
    if (!child || child->parent_ != this) return -1;
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return static_cast<int>(i);
    return -1;
}

bool DisplayObjectContainer::setChildIndex(const DisplayObject* child, int index) {
    int from = getChildIndex(child);
    if (from < 0) return refuse("not a child of this container");
    if (index < 0 || index >= numChildren()) return refuse("child index out of range");
    if (from == index) return true;
    // The index is the place in the finished list: moving A to 2 in A B C D leaves B C D, then
    // gives B C A D. The copy keeps the child alive between erase and insert.
    auto keep = children_[static_cast<size_t>(from)];
    children_.erase(children_.begin() + from);
    children_.insert(children_.begin() + index, std::move(keep));
    markChanged();
    return true;
}

bool DisplayObjectContainer::swapChildren(const DisplayObject* a, const DisplayObject* b) {
    int ia = getChildIndex(a), ib = getChildIndex(b);
    if (ia < 0 || ib < 0) return refuse("not a child of this container");
    return swapChildrenAt(ia, ib);
}

bool DisplayObjectContainer::swapChildrenAt(int a, int b) {
    if (a < 0 || b < 0 || a >= numChildren() || b >= numChildren()) return refuse("child index out of range");
    if (a == b) return true;
    std::swap(children_[static_cast<size_t>(a)], children_[static_cast<size_t>(b)]);
    markChanged();
    return true;
}

bool DisplayObjectContainer::contains(const DisplayObject* object) const {
    // Walks up from the object, so the cost is its depth and not the size of this subtree. Null
    // gives false.
    for (const DisplayObject* o = object; o; o = o->parent_)
        if (o == this) return true;
    return false;
}

void DisplayObjectContainer::collectBounds(const Matrix& m, Rectangle& out) const {
    DisplayObject::collectBounds(m, out);
    // The child's matrix stands on the left so that its points pass through the child's own
    // transform before m. Hidden children count too, since visibility is not asked.
    for (const auto& c : children_) c->collectBounds(c->transformMatrix() * m, out);
}

bool DisplayObjectContainer::hitTestShape(Point local) const {
    if (!visible()) return false;
    for (const auto& c : children_) {
        Matrix inv = c->transformMatrix();
        // A child scaled to zero has no inverse and is passed over. One hit is enough, so drawing
        // order does not matter; the container's own content is tried last.
        if (inv.invert() && c->hitTestShape(inv.transformPoint(local))) return true;
    }
    return hitTestLocal(local);
}

}  // namespace rt
