#pragma once
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/DisplayObject.h"

namespace rt {

// A display object that holds others, drawn in list order (index 0 at the back).
//
// Refused operations change nothing and return the "none" value (nullptr, false, -1) with a
// debug line: a null child, an index out of range, adding an object to itself or into its own
// descendant, adding a stage. Adding an object that already has a parent moves it (announcing
// the removal first); adding one of its own children again only changes its index.
//
// Every add announces ADDED (bubbling) on the child and, when this container is on a stage,
// ADDED_TO_STAGE to the child and each of its descendants; every removal announces REMOVED
// and REMOVED_FROM_STAGE the same way, while the child is still in place.
class DisplayObjectContainer : public DisplayObject {
public:
    using ChildList = std::vector<std::shared_ptr<DisplayObject>>;

    DisplayObjectContainer();
    ~DisplayObjectContainer() override;

    std::shared_ptr<DisplayObject> addChild(std::shared_ptr<DisplayObject> child);
    // index in [0, numChildren].
    std::shared_ptr<DisplayObject> addChildAt(std::shared_ptr<DisplayObject> child, int index);
    // Returns the removed child, or null when it is not a child of this container.
    std::shared_ptr<DisplayObject> removeChild(const DisplayObject* child);
    std::shared_ptr<DisplayObject> removeChildAt(int index);
    // Removes the children from begin to end, both included (end is cut to the last child);
    // returns how many were removed. A negative begin or begin > end removes nothing.
    int removeChildren(int begin = 0, int end = INT_MAX);

    // null for a negative or too-large index.
    std::shared_ptr<DisplayObject> getChildAt(int index) const;
    // The first child with that name, or null.
    std::shared_ptr<DisplayObject> getChildByName(const std::string& name) const;
    // -1 when not a child.
    int getChildIndex(const DisplayObject* child) const;
    // index in [0, numChildren - 1]; false when refused.
    bool setChildIndex(const DisplayObject* child, int index);
    bool swapChildren(const DisplayObject* a, const DisplayObject* b);
    bool swapChildrenAt(int a, int b);
    int numChildren() const { return static_cast<int>(children_.size()); }
    // True for this container itself and for any object below it at any depth.
    bool contains(const DisplayObject* object) const;

    // false: nothing inside takes the pointer; a hit on anything inside counts for this container.
    bool mouseChildren() const { return mouseChildren_; }
    void setMouseChildren(bool v) { mouseChildren_ = v; }
    // false: nothing inside takes part in the keyboard focus order.
    bool tabChildren() const { return tabChildren_; }
    void setTabChildren(bool v) { tabChildren_ = v; }

    // For the renderer and hit testing. Copy the list before calling out to code that may
    // change the tree.
    const ChildList& children() const { return children_; }

private:
    void collectBounds(const Matrix& m, Rectangle& out) const override;
    bool hitTestShape(Point local) const override;
    bool refuse(const char* what) const;
    void insertAt(const std::shared_ptr<DisplayObject>& child, int index);

    ChildList children_;
    bool mouseChildren_ = true;
    bool tabChildren_ = true;
};

}  // namespace rt
