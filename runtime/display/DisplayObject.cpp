/*
 * Holds a node's transform and appearance, maps points and bounds between coordinate spaces, and
 * records changes for redrawing. A change to what is shown ends in markChanged(), which stamps the
 * topmost ancestor from one counter shared by all trees. Matrices are multiplied from the object
 * upwards along parent_, and global points, pointer positions and hit tests build on that product.
 * Bounds are gathered by collectBounds(), which starts from the object's own content and can be
 * overridden to take in children.
 */
#include "runtime/display/DisplayObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Stage.h"

namespace rt {

namespace {
// Incremented before use, so the first stamp given out is 2 and none equals the 0 that treeStamp_
// starts with.
uint64_t g_changeStamp = 1;
uint64_t g_instanceCount = 0;

// Degrees per radian: multiply to turn radians into degrees, divide for the way back.
constexpr double kDegrees = 180.0 / std::numbers::pi;

// Stores a finite value and reports whether it differs from the old one.
bool assign(double& field, double v) {
    // NaN and infinities leave the field alone and count as no change, so setters do not mark the
    // tree for them.
    if (!std::isfinite(v) || field == v) return false;
    field = v;
    return true;
}
}  // namespace

uint64_t DisplayObject::changeStamp() { return g_changeStamp; }
void DisplayObject::markChanged() {
    // Only the topmost object's stamp is read; the walk is as long as the object is deep.
    const_cast<DisplayObject*>(topmost())->treeStamp_ = ++g_changeStamp;
}

// Names run instance1, instance2 and so on. With parent_ still null the new object is its own
// topmost, so the mark stamps the object itself.
DisplayObject::DisplayObject() : name_("instance" + std::to_string(++g_instanceCount)) { markChanged(); }

DisplayObject::~DisplayObject() = default;

// Gives null while no shared_ptr owns the object, as during its constructor.
std::shared_ptr<DisplayObject> DisplayObject::shared() {
    return std::static_pointer_cast<DisplayObject>(weak_from_this().lock());
}

std::shared_ptr<const DisplayObject> DisplayObject::shared() const {
    return std::static_pointer_cast<const DisplayObject>(weak_from_this().lock());
}

void DisplayObject::setX(double v) {
    if (assign(x_, v)) markChanged();
}
void DisplayObject::setY(double v) {
    if (assign(y_, v)) markChanged();
}
void DisplayObject::setScaleX(double v) {
    if (assign(scaleX_, v)) markChanged();
}
void DisplayObject::setScaleY(double v) {
    if (assign(scaleY_, v)) markChanged();
}

void DisplayObject::setRotation(double degrees) {
    if (!std::isfinite(degrees)) return;
    // fmod keeps the sign and stays inside (-360, 360), so one correction is enough: 270 becomes
    // -90, -190 becomes 170, and -180 becomes 180.
    double r = std::fmod(degrees, 360.0);
    if (r > 180) r -= 360;
    if (r <= -180) r += 360;
    if (assign(rotation_, r)) markChanged();
}

void DisplayObject::setAlpha(double v) {
    // Infinity gets past this check and is clamped to 1 or 0 instead of being refused.
    if (std::isnan(v)) return;
    if (assign(alpha_, std::clamp(v, 0.0, 1.0))) markChanged();
}

void DisplayObject::setVisible(bool v) {
    if (visible_ == v) return;
    visible_ = v;
    markChanged();
}

void DisplayObject::setName(std::string name) { name_ = std::move(name); }

void DisplayObject::setFilters(std::vector<DropShadowFilter> filters) {
    // Cutting and holding come before the comparison, so input that ends up equal to the stored
    // list does not mark a change.
    if (filters.size() > kMaxFilters) filters.resize(kMaxFilters);
    for (DropShadowFilter& f : filters) f = f.held();
    if (filters == filters_) return;
    filters_ = std::move(filters);
    markChanged();
}

const DisplayObject* DisplayObject::topmost() const {
    const DisplayObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

Stage* DisplayObject::stage() const {
    // The stage is the root of its tree, so only the topmost ancestor can be one.
    return dynamic_cast<Stage*>(const_cast<DisplayObject*>(topmost()));
}

DisplayObject* DisplayObject::root() const {
    auto* self = const_cast<DisplayObject*>(this);
    for (DisplayObject* o = self; o; o = o->parent_)
        if (o->moduleRoot_) return o;
    DisplayObject* o = self;
    while (o->parent_ && !dynamic_cast<Stage*>(o->parent_)) o = o->parent_;
    return o;
}

Matrix DisplayObject::transformMatrix() const {
    Matrix m = Matrix::scaling(scaleX_, scaleY_);
    if (rotation_ != 0) m.rotate(rotation_ / kDegrees);
    m.translate(x_, y_);
    return m;
}

void DisplayObject::setTransformMatrix(const Matrix& m) {
    // The lengths of the transformed x and y axes are the scales. For a=0, b=2, c=-3, d=0 this
    // gives 2 and 3 with rotation 90. A horizontal flip (a=-1, d=1) reads back as rotation 180
    // with scaleY -1, which draws the same.
    double sx = std::hypot(m.a, m.b);
    double sy = std::hypot(m.c, m.d);
    // A mirrored matrix keeps its rotation and shows the mirroring as a negative scaleY.
    if (m.a * m.d - m.b * m.c < 0) sy = -sy;
    double rot = (sx == 0) ? 0 : std::atan2(m.b, m.a) * kDegrees;
    // Each field is stored on its own, so a value that is not finite leaves just that field as it
    // was. The results are ignored and the final mark is unconditional: setting an equal matrix
    // counts as a change.
    assign(x_, m.tx);
    assign(y_, m.ty);
    assign(scaleX_, sx);
    assign(scaleY_, sy);
    setRotation(rot);
    markChanged();
}

Matrix DisplayObject::concatenatedMatrix() const {
    Matrix m = transformMatrix();
    // The left factor applies first. With x=10 in a parent of scale 2 and x=5, local 0 goes to 10
    // and then to 25.
    for (const DisplayObject* p = parent_; p; p = p->parent_) m = m * p->transformMatrix();
    return m;
}

Point DisplayObject::localToGlobal(Point local) const { return concatenatedMatrix().transformPoint(local); }

Point DisplayObject::globalToLocal(Point global) const {
    Matrix m = concatenatedMatrix();
    // A zero scale on this object or an ancestor leaves no way back, so every point maps to the
    // origin.
    if (!m.invert()) return {0, 0};
    return m.transformPoint(global);
}

double DisplayObject::mouseX() const {
    Stage* s = stage();
    return s ? globalToLocal(s->pointerPosition()).x : 0;
}

double DisplayObject::mouseY() const {
    Stage* s = stage();
    return s ? globalToLocal(s->pointerPosition()).y : 0;
}

void DisplayObject::collectBounds(const Matrix& m, Rectangle& out) const {
    Rectangle own = localContentBounds();
    if (!own.isEmpty()) out = out.unite(m.transformRect(own));
}

Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) const {
    Matrix m;
    // For null or the object itself m stays the identity, which leaves out the object's own
    // transform. Otherwise both objects need the same topmost ancestor, as that is where the two
    // matrices meet.
    if (targetSpace && targetSpace != this) {
        // local -> common top space -> target space
        Matrix toTarget = targetSpace->concatenatedMatrix();
        if (!toTarget.invert()) return {};
        m = concatenatedMatrix() * toTarget;
    }
    Rectangle r;
    collectBounds(m, r);
    if (r.isEmpty()) {
        // Content without area still has a place: the object's origin in the target space, with
        // zero size.
        Point p = m.transformPoint({0, 0});
        return {p.x, p.y, 0, 0};
    }
    return r;
}

Rectangle DisplayObject::boundsInParent() const {
    Rectangle r;
    collectBounds(transformMatrix(), r);
    return r;
}

double DisplayObject::width() const { return boundsInParent().width; }
double DisplayObject::height() const { return boundsInParent().height; }

void DisplayObject::setWidth(double w) {
    if (!std::isfinite(w) || w < 0) return;
    double current = width();
    if (current > 0) {
        // Relative to the present scale, so the sign survives: at scaleX -2 and width 100, asking
        // for 50 gives -1.
        setScaleX(scaleX_ * w / current);
    } else if (w == 0) {
        setScaleX(0);
    } else {
        // Collapsed by a zero scale: grow back from the content's own width.
        double own = getBounds(this).width;
        // getBounds(this) ignores this object's own scale: content 40 wide asked to be 80 gets
        // scaleX 2.
        if (own > 0) setScaleX(w / own);
    }
}

void DisplayObject::setHeight(double h) {
    if (!std::isfinite(h) || h < 0) return;
    double current = height();
    if (current > 0) {
        setScaleY(scaleY_ * h / current);
    } else if (h == 0) {
        setScaleY(0);
    } else {
        double own = getBounds(this).height;
        if (own > 0) setScaleY(h / own);
    }
}

bool DisplayObject::hitTestShape(Point local) const { return visible_ && hitTestLocal(local); }

bool DisplayObject::hitTestPoint(double stageX, double stageY, bool shapeFlag) const {
    Matrix m = concatenatedMatrix();
    // Bounds are gathered directly in stage coordinates and do not ask about visibility. The shape
    // test instead takes the point back to local space, and counts as a miss when a zero scale
    // prevents that.
    if (!shapeFlag) {
        Rectangle r;
        collectBounds(m, r);
        return r.contains(stageX, stageY);
    }
    if (!m.invert()) return false;
    return hitTestShape(m.transformPoint({stageX, stageY}));
}

void DisplayObject::paint(BitmapData&, const Matrix&, double, const Rectangle*) const {}

Rectangle DisplayObject::localContentBounds() const { return {}; }

bool DisplayObject::hitTestLocal(Point local) const { return localContentBounds().contains(local.x, local.y); }

void DisplayObject::ancestors(std::vector<std::shared_ptr<EventDispatcher>>& out) const {
    // Entries already in out keep their place. Only the part added here is turned round, from
    // nearest first to topmost first.
    size_t first = out.size();
    for (const DisplayObject* p = parent_; p; p = p->parent_)
        if (auto s = const_cast<DisplayObject*>(p)->weak_from_this().lock()) out.push_back(std::move(s));
    std::reverse(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
}

void DisplayObject::prepareForListener(Event& event) {
    if (auto* m = event.as<MouseEvent>()) {
        // The stage point stays fixed while the local point is rewritten for this object, so one
        // event can serve listeners on objects with different coordinates.
        Point p = globalToLocal({m->stageX, m->stageY});
        m->localX = p.x;
        m->localY = p.y;
    }
}

}  // namespace rt
