#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/DropShadowFilter.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/graphics/Matrix.h"
#include "runtime/graphics/Point.h"
#include "runtime/graphics/Rectangle.h"

namespace rt {

class BitmapData;
class DisplayObjectContainer;
class Stage;

// A node of the display tree. Always held by std::shared_ptr (make it with std::make_shared);
// the parent holds its children, a child knows its parent by a plain pointer.
//
// The local transform is scale, then rotation (degrees, clockwise on screen), then translation
// by (x, y). Coordinates called "stage" or "global" are those of the stage (the root of an
// on-stage tree, or the topmost ancestor of a tree that is not on a stage).
//
// Pointer input: mouseEnabled lives here so that every kind of object can opt out. Objects
// that only show content (shapes, bitmaps) are not interactive: a hit on them counts for the
// container they are in (see isInteractive()).
class DisplayObject : public EventDispatcher {
public:
    DisplayObject();
    ~DisplayObject() override;

    std::shared_ptr<DisplayObject> shared();
    std::shared_ptr<const DisplayObject> shared() const;

    double x() const { return x_; }
    double y() const { return y_; }
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    double rotation() const { return rotation_; }
    double alpha() const { return alpha_; }
    bool visible() const { return visible_; }
    const std::string& name() const { return name_; }
    void setX(double v);
    void setY(double v);
    void setScaleX(double v);
    void setScaleY(double v);
    // Kept in (-180, 180].
    void setRotation(double degrees);
    // Kept in [0, 1].
    void setAlpha(double v);
    void setVisible(bool v);
    void setName(std::string name);

    // Filters drawn with the object and everything in it, in order, each on the result of the
    // ones before. At most kMaxFilters are kept; each is held to its range (see
    // DropShadowFilter::held).
    static constexpr size_t kMaxFilters = 16;
    const std::vector<DropShadowFilter>& filters() const { return filters_; }
    void setFilters(std::vector<DropShadowFilter> filters);

    bool mouseEnabled() const { return mouseEnabled_; }
    void setMouseEnabled(bool v) { mouseEnabled_ = v; }
    // Whether the object takes part in the keyboard focus order.
    bool tabEnabled() const { return tabEnabled_; }
    void setTabEnabled(bool v) { tabEnabled_ = v; }
    // Objects that can become a pointer target themselves; shapes and bitmaps answer false.
    virtual bool isInteractive() const { return true; }
    // Objects that take the keyboard focus when pressed (editable text answers true).
    virtual bool focusOnPress() const { return false; }

    DisplayObjectContainer* parent() const { return parent_; }
    // The stage this object is shown on, or null when it is not on one.
    Stage* stage() const;
    // The nearest ancestor-or-self marked as a module root (see setModuleRoot); else, on a
    // stage, the ancestor that is a direct child of the stage; else the topmost ancestor.
    DisplayObject* root() const;
    // Marks this object as the root object of a loaded module (done by whoever loads it).
    void setModuleRoot(bool v) { moduleRoot_ = v; }
    bool isModuleRoot() const { return moduleRoot_; }

    // Size of the bounds in the parent's coordinates. Setting a size scales the object so that
    // its bounds get that size; an object without content does not change.
    virtual double width() const;
    virtual double height() const;
    virtual void setWidth(double w);
    virtual void setHeight(double h);

    // Bounds of this object and everything in it, in targetSpace's coordinates; null means
    // this object's own coordinates.
    Rectangle getBounds(const DisplayObject* targetSpace) const;
    Point localToGlobal(Point local) const;
    Point globalToLocal(Point global) const;
    // The pointer position in this object's coordinates (0, 0 when not on a stage).
    double mouseX() const;
    double mouseY() const;

    // Local transform (scale, rotate, translate). Setting it takes scale, rotation and position
    // from the matrix; a skew cannot be kept and is dropped.
    Matrix transformMatrix() const;
    void setTransformMatrix(const Matrix& m);
    // Local to stage (or topmost ancestor) coordinates.
    Matrix concatenatedMatrix() const;

    // True when the stage point lies on this object: inside its bounds, or with shapeFlag on
    // the drawn content of this object or a visible descendant.
    bool hitTestPoint(double stageX, double stageY, bool shapeFlag = false) const;

    // What the renderer calls for each visible object, in tree order, before its children.
    // toTarget maps local coordinates to the target picture; clip is in target coordinates.
    virtual void paint(BitmapData& target, const Matrix& toTarget, double alpha, const Rectangle* clip) const;
    // Bounds of the object's own content (children not included), in local coordinates.
    virtual Rectangle localContentBounds() const;
    // Whether a local point lies on the object's own content (children not included).
    virtual bool hitTestLocal(Point local) const;
    // Changes whenever the object's own content changes (drawing, pixels).
    virtual uint64_t contentVersion() const { return 0; }

    // Bumped by every change of a property, a child list, a drawing or a picture reference
    // anywhere in any tree.
    static uint64_t changeStamp();
    // The value changeStamp() had at the last change anywhere in the tree this object is in
    // now (its topmost ancestor's): a renderer of a stage redraws when its stage's value
    // differs from the last frame's, so a change in one window's tree costs no other window a
    // frame. Taking an object out of a tree or putting it into one is a change of both trees;
    // changes made to an object while it is in no tree count for the tree it joins.
    uint64_t treeChangeStamp() const { return topmost()->treeStamp_; }

protected:
    // Records a change of what this object shows, for its tree.
    void markChanged();
    void ancestors(std::vector<std::shared_ptr<EventDispatcher>>& out) const override;
    void prepareForListener(Event& event) override;

private:
    friend class DisplayObjectContainer;
    friend class StageAnnouncer;

    // Bounds of the content and all descendants, through m (local to the wanted space).
    virtual void collectBounds(const Matrix& m, Rectangle& out) const;
    virtual bool hitTestShape(Point local) const;
    const DisplayObject* topmost() const;
    Rectangle boundsInParent() const;

    double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
    bool visible_ = true;
    bool mouseEnabled_ = true;
    bool tabEnabled_ = false;
    bool moduleRoot_ = false;
    // Set while the object has been told it is on a stage, so each attach and detach is
    // announced exactly once even when handlers move objects around meanwhile.
    bool onStageAnnounced_ = false;
    // Meaningful on the topmost object of a tree only: the stamp of the tree's last change.
    uint64_t treeStamp_ = 0;
    std::string name_;
    std::vector<DropShadowFilter> filters_;
    DisplayObjectContainer* parent_ = nullptr;
};

}  // namespace rt
