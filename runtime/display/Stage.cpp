/*
 * Turns window input into events on the display tree. Pointer input is converted to stage
 * coordinates and hit-tested, then compared with the previous target so that the out and over
 * events go out before the move, down or up event itself. Keys and text go to the focus or,
 * failing that, to the stage. Focus, hovered and pressed objects are held weakly and checked
 * against the stage when used, so an object that was removed or destroyed needs no clean-up here.
 * Setters that can alter the stage size read it before the change and let one helper compare.
 */
#include "runtime/display/Stage.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <unordered_set>

#include "runtime/core/Trace.h"
#include "runtime/display/Sprite.h"

namespace rt {

namespace {

// The target for the topmost hit inside o (the point given in o's coordinates), or null when
// nothing inside takes it. `capturer` is the outermost ancestor with mouseChildren off.
DisplayObject* pickIn(const DisplayObject& o, Point local, const DisplayObject* capturer) {
    if (!o.visible()) return nullptr;
    if (const auto* c = dynamic_cast<const DisplayObjectContainer*>(&o)) {
        // Once set, the capturer is passed down unchanged, which is why the outermost ancestor
        // wins over a nested one.
        const DisplayObject* inner = capturer ? capturer : (c->mouseChildren() ? nullptr : c);
        const auto& kids = c->children();
        // Walks the children backwards to try the topmost first; the first one that yields a
        // target ends the search.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            Matrix inv = (*it)->transformMatrix();
            // A child whose matrix has no inverse, such as one scaled to 0, covers no area and
            // cannot be hit.
            if (!inv.invert()) continue;
            if (DisplayObject* t = pickIn(**it, inv.transformPoint(local), inner)) return t;
        }
    }
    // The object's own content is tried after its children because it lies beneath them.
    if (!o.hitTestLocal(local)) return nullptr;
    const DisplayObject* t = capturer;
    if (!t) {
        if (o.isInteractive() && o.mouseEnabled())
            t = &o;
        else if (dynamic_cast<const DisplayObjectContainer*>(&o))
            return nullptr;  // a container that does not take the pointer is transparent where it draws
        else
            t = o.parent();  // a single object that does not take the pointer is part of its container
    }
    // A container that does not take the pointer either lets it through to what lies beneath.
    if (!t || !t->mouseEnabled()) return nullptr;
    // The walk only reads, hence the const parameters; targetAt starts it from a non-const stage,
    // so giving back a mutable pointer grants nothing new.
    return const_cast<DisplayObject*>(t);
}

std::string lower(std::string s) {
    // std::tolower is undefined for negative values, which a plain char can hold for non-ASCII
    // bytes.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

Stage::Stage() { setName("stage"); }

Stage::~Stage() = default;

void Stage::sizeChanged(int oldWidth, int oldHeight) {
    markChanged();
    // The placement can change while the stage size does not: with 400x300 content in "showAll",
    // widening the window from 800 to 1000 keeps stageWidth at 400, so the display is marked
    // changed but no RESIZE is sent.
    if (stageWidth() == oldWidth && stageHeight() == oldHeight) return;
    Event e(Event::RESIZE);
    dispatchEvent(e);
}

void Stage::setScaleMode(const std::string& mode) {
    std::string m = StageLayout::canonicalScaleMode(mode);
    if (m.empty()) {
        Trace::debug("Stage: unknown scale mode " + mode);
        return;
    }
    // Must be read before the mode changes. With 400x300 content in an 800x600 window, going from
    // "showAll" to "noScale" takes the size from 400x300 to 800x600 and sends RESIZE.
    int w = stageWidth(), h = stageHeight();
    layout_.scaleMode = m;
    sizeChanged(w, h);
}

void Stage::setAlign(const std::string& align) {
    layout_.align = StageLayout::canonicalAlign(align);
    markChanged();
}

void Stage::setQuality(const std::string& q) {
    std::string l = lower(q);
    if (l != "low" && l != "medium" && l != "high" && l != "best") {
        Trace::debug("Stage: unknown quality " + q);
        return;
    }
    quality_ = l;
    markChanged();
}

void Stage::setFrameRate(double fps) {
    // NaN would pass through std::clamp, so it is dropped and the old rate stays; 0 and negative
    // rates become 0.01.
    if (std::isnan(fps)) return;
    frameRate_ = std::clamp(fps, 0.01, 1000.0);
    if (loop_) loop_->setFrameRate(frameRate_);
}

void Stage::setColor(uint32_t rgb) {
    color_ = rgb & 0xFFFFFF;
    markChanged();
}

void Stage::setWindowSize(int width, int height) {
    int w = stageWidth(), h = stageHeight();
    layout_.windowWidth = std::max(0, width);
    layout_.windowHeight = std::max(0, height);
    sizeChanged(w, h);
}

void Stage::setContentSize(int width, int height) {
    int w = stageWidth(), h = stageHeight();
    layout_.contentWidth = std::max(0, width);
    layout_.contentHeight = std::max(0, height);
    sizeChanged(w, h);
}

Point Stage::windowToStage(double wx, double wy) const {
    Matrix m = stageToWindow();
    // Without an inverse the window point is returned unconverted.
    if (!m.invert()) return {wx, wy};
    return m.transformPoint({wx, wy});
}

std::shared_ptr<DisplayObject> Stage::focus() const {
    auto f = focus_.lock();
    // An object that has left the stage no longer holds the focus.
    if (f && f->stage() != this) return nullptr;
    return f;
}

void Stage::setFocus(std::shared_ptr<DisplayObject> object) {
    if (object && object->stage() != this) {
        Trace::debug("Stage: cannot focus an object that is not on the stage");
        return;
    }
    // Asks focus() rather than the raw weak pointer, so an object that has already left the stage
    // gets no FOCUS_OUT.
    auto old = focus();
    if (old == object) return;
    // Stored before either event, so a listener that calls focus() already sees the new holder.
    focus_ = object;
    if (old) {
        FocusEvent out(FocusEvent::FOCUS_OUT);
        out.relatedObject = object;
        old->dispatchEvent(out);
    }
    if (object) {
        FocusEvent in(FocusEvent::FOCUS_IN);
        in.relatedObject = old;
        object->dispatchEvent(in);
    }
}

std::shared_ptr<DisplayObject> Stage::targetAt(Point stagePoint) {
    DisplayObject* t = pickIn(*this, stagePoint, nullptr);
    if (t) {
        if (auto s = t->shared()) return s;
    }
    // The pointer methods use this result without a null check, so the stage has to be owned by a
    // shared_ptr, as NativeWindow does it.
    return shared();
}

std::shared_ptr<DisplayObject> Stage::objectUnderPointer() const {
    auto o = over_.lock();
    if (o && o->stage() == this) return o;
    return std::const_pointer_cast<DisplayObject>(shared());
}

bool Stage::wantsHandCursor() const {
    auto o = over_.lock();
    if (!o || o->stage() != this) return false;
    // Starts at the object itself and climbs, so a label inside a button sprite shows the hand
    // too.
    for (const DisplayObject* p = o.get(); p; p = p->parent())
        if (auto* s = dynamic_cast<const Sprite*>(p); s && s->buttonMode() && s->useHandCursor()) return true;
    return false;
}

void Stage::sendMouse(const std::shared_ptr<DisplayObject>& target, const char* type,
                      const std::shared_ptr<DisplayObject>& related, bool bubbles) {
    MouseEvent e(type, bubbles);
    e.stageX = pointer_.x;
    e.stageY = pointer_.y;
    e.buttonDown = buttonDown_;
    // Pointer input carries no modifier keys; these are the ones stored by the last key event.
    e.ctrlKey = ctrl_;
    e.shiftKey = shift_;
    e.altKey = alt_;
    e.relatedObject = related;
    target->dispatchEvent(e);
}

void Stage::updateOver(const std::shared_ptr<DisplayObject>& target) {
    auto old = over_.lock();
    if (old && old->stage() != this) old = nullptr;
    if (old == target) return;
    // Stored before any event goes out, so listeners that ask for the object under the pointer get
    // the new one.
    over_ = target;

    // The objects that hold the new target, itself included.
    std::unordered_set<const DisplayObject*> newSide;
    // Objects on both sides are neither left nor entered. Moving from A to B inside the same
    // parent P sends roll events to A and B but none to P.
    for (const DisplayObject* p = target.get(); p; p = p->parent()) newSide.insert(p);

    if (old) {
        sendMouse(old, MouseEvent::MOUSE_OUT, target);
        // Collected in full before sending, because a listener may rearrange the tree; the shared
        // pointers also keep the objects alive meanwhile.
        std::vector<std::shared_ptr<DisplayObject>> leaving;
        for (DisplayObject* p = old.get(); p && !newSide.count(p); p = p->parent())
            if (auto s = p->shared()) leaving.push_back(std::move(s));
        for (const auto& o : leaving) sendMouse(o, MouseEvent::ROLL_OUT, target, false);
    }
    std::unordered_set<const DisplayObject*> oldSide;
    for (const DisplayObject* p = old.get(); p; p = p->parent()) oldSide.insert(p);
    std::vector<std::shared_ptr<DisplayObject>> entering;
    for (DisplayObject* p = target.get(); p && !oldSide.count(p); p = p->parent())
        if (auto s = p->shared()) entering.push_back(std::move(s));
    // The list was built from the target upwards, so it is read backwards to reach the outermost
    // object first.
    for (auto it = entering.rbegin(); it != entering.rend(); ++it) sendMouse(*it, MouseEvent::ROLL_OVER, old, false);
    sendMouse(target, MouseEvent::MOUSE_OVER, old);
}

void Stage::pointerMove(double wx, double wy) {
    pointer_ = windowToStage(wx, wy);
    auto target = targetAt(pointer_);
    updateOver(target);
    sendMouse(target, MouseEvent::MOUSE_MOVE);
}

void Stage::pointerDown(double wx, double wy) {
    pointer_ = windowToStage(wx, wy);
    buttonDown_ = true;
    auto target = targetAt(pointer_);
    updateOver(target);
    // Remembered before the focus and mouse events, whose listeners may change the tree.
    pressed_ = target;
    // The focus moves first, so MOUSE_DOWN listeners already find it in place.
    if (target->focusOnPress()) setFocus(target);
    sendMouse(target, MouseEvent::MOUSE_DOWN);
}

void Stage::pointerUp(double wx, double wy) {
    pointer_ = windowToStage(wx, wy);
    buttonDown_ = false;
    auto target = targetAt(pointer_);
    updateOver(target);
    auto pressed = pressed_.lock();
    // Cleared before MOUSE_UP is sent, so one press gives at most one click. The local copy still
    // serves the comparison below; when there was no press it is null and never equals the target.
    pressed_.reset();
    sendMouse(target, MouseEvent::MOUSE_UP);
    // A click needs the press and the release on the same object, still on this stage.
    if (pressed == target && target->stage() == this) sendMouse(target, MouseEvent::CLICK);
}

bool Stage::sendKey(const char* type, int keyCode, unsigned charCode, bool ctrl, bool shift, bool alt) {
    // Kept beyond this event because sendMouse copies them into later mouse events.
    ctrl_ = ctrl;
    shift_ = shift;
    alt_ = alt;
    auto target = focus();
    if (!target) target = shared();
    KeyboardEvent e(type);
    e.keyCode = keyCode;
    e.charCode = charCode;
    e.ctrlKey = ctrl;
    e.shiftKey = shift;
    e.altKey = alt;
    return target->dispatchEvent(e);
}

bool Stage::keyDown(int keyCode, unsigned charCode, bool ctrl, bool shift, bool alt) {
    return sendKey(KeyboardEvent::KEY_DOWN, keyCode, charCode, ctrl, shift, alt);
}

bool Stage::keyUp(int keyCode, unsigned charCode, bool ctrl, bool shift, bool alt) {
    return sendKey(KeyboardEvent::KEY_UP, keyCode, charCode, ctrl, shift, alt);
}

bool Stage::textInput(const std::string& utf8) {
    auto target = focus();
    if (!target) target = shared();
    TextEvent e(TextEvent::TEXT_INPUT, utf8);
    return target->dispatchEvent(e);
}

void Stage::setActive(bool active) {
    // Repeated reports of the same state are dropped here, so listeners hear only real changes.
    if (active == active_) return;
    active_ = active;
    Event e(active ? Event::ACTIVATE : Event::DEACTIVATE);
    EventDispatcher::broadcast(e);
}

void Stage::attachTo(EventLoop& loop) {
    // Removes the listener from an earlier loop first; otherwise attaching twice would broadcast
    // two frame events per beat. The loop is kept as a raw pointer, so it must outlive the
    // attachment.
    detach();
    loop_ = &loop;
    loop.setFrameRate(frameRate_);
    std::weak_ptr<DisplayObject> weak = shared();
    // The stage's frame beat belongs to the system, not to whichever module is running now.
    OwnerScope scope(kSystemOwner);
    // Captures only a weak reference: the loop does not keep the stage alive, and once the stage
    // is gone the listener broadcasts nothing.
    frameListener_ = loop.addFrameListener([weak] {
        if (!weak.lock()) return;
        Event e(Event::ENTER_FRAME);
        EventDispatcher::broadcast(e);
    });
}

void Stage::detach() {
    // An id of 0 stands for no listener, which makes a second detach() harmless.
    if (loop_ && frameListener_) loop_->removeFrameListener(frameListener_);
    loop_ = nullptr;
    frameListener_ = 0;
}

}  // namespace rt
