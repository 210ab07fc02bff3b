#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/core/EventLoop.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/StageLayout.h"

namespace rt {

// The root of the shown tree, fed with input by the backend in window pixel coordinates.
//
// Pointer: the target is the topmost visible object under the pointer whose content is hit
// (pictures by pixel alpha above 0, drawings by filled area, others by hitTestLocal):
//   - a single object that does not take the pointer itself (a shape, a picture, a label with
//     mouseEnabled false) is part of its container: the hit counts for the container;
//   - a container with mouseEnabled false is transparent where it draws itself, while its
//     children still take the pointer;
//   - an ancestor with mouseChildren false takes the hits of everything inside it (the
//     outermost such ancestor wins);
//   - when the object chosen that way has mouseEnabled false, the pointer goes through to
//     what lies beneath.
// With no target the stage itself is the target. MOUSE_DOWN, MOUSE_UP and MOUSE_MOVE go to the target and bubble;
// CLICK follows MOUSE_UP when down and up had the same target. A change of target sends
// MOUSE_OUT and ROLL_OUT (old side, innermost first), then ROLL_OVER (new side, outermost
// first) and MOUSE_OVER.
//
// Keys and typed text go to the focus, or to the stage when nothing has it. Focus changes
// send FOCUS_OUT to the old holder and FOCUS_IN to the new one; an object that leaves the
// stage loses the focus.
class Stage : public DisplayObjectContainer {
public:
    Stage();
    ~Stage() override;

    int stageWidth() const { return layout_.stageWidth(); }
    int stageHeight() const { return layout_.stageHeight(); }
    const std::string& scaleMode() const { return layout_.scaleMode; }
    // Unknown modes are ignored.
    void setScaleMode(const std::string& mode);
    const std::string& align() const { return layout_.align; }
    void setAlign(const std::string& align);
    // "low", "medium", "high" or "best" (case does not matter); anything else is ignored.
    const std::string& quality() const { return quality_; }
    void setQuality(const std::string& q);
    double frameRate() const { return frameRate_; }
    // Also sets the attached loop's rate. Kept in [0.01, 1000].
    void setFrameRate(double fps);
    // Background colour 0xRRGGBB.
    uint32_t color() const { return color_; }
    void setColor(uint32_t rgb);

    int windowWidth() const { return layout_.windowWidth; }
    int windowHeight() const { return layout_.windowHeight; }
    // Both send RESIZE when stageWidth or stageHeight change.
    void setWindowSize(int width, int height);
    void setContentSize(int width, int height);
    const StageLayout& layout() const { return layout_; }
    Matrix stageToWindow() const { return layout_.stageToWindow(); }
    Point windowToStage(double wx, double wy) const;

    std::shared_ptr<DisplayObject> focus() const;
    void setFocus(std::shared_ptr<DisplayObject> object);

    // Input from the backend, in window pixels. Key and text entry points return false when a
    // listener prevented the default action.
    void pointerMove(double wx, double wy);
    void pointerDown(double wx, double wy);
    void pointerUp(double wx, double wy);
    bool keyDown(int keyCode, unsigned charCode, bool ctrl = false, bool shift = false, bool alt = false);
    bool keyUp(int keyCode, unsigned charCode, bool ctrl = false, bool shift = false, bool alt = false);
    bool textInput(const std::string& utf8);
    // Broadcasts ACTIVATE or DEACTIVATE when the state changes. The stage starts active.
    void setActive(bool active);
    bool active() const { return active_; }

    // The pointer position in stage coordinates, and whether a button is down.
    Point pointerPosition() const { return pointer_; }
    bool pointerIsDown() const { return buttonDown_; }
    // The object under the pointer (the stage itself when nothing else), as found by the last
    // pointer input.
    std::shared_ptr<DisplayObject> objectUnderPointer() const;
    // True when the pointer is over a sprite (or inside one) in button mode with the hand cursor.
    bool wantsHandCursor() const;
    // The target for a stage point, by the rules above.
    std::shared_ptr<DisplayObject> targetAt(Point stagePoint);

    // Broadcasts ENTER_FRAME on every frame of the loop, and makes the loop run at frameRate.
    void attachTo(EventLoop& loop);
    void detach();

private:
    void sizeChanged(int oldWidth, int oldHeight);
    void updateOver(const std::shared_ptr<DisplayObject>& target);
    void sendMouse(const std::shared_ptr<DisplayObject>& target, const char* type,
                   const std::shared_ptr<DisplayObject>& related = nullptr, bool bubbles = true);
    bool sendKey(const char* type, int keyCode, unsigned charCode, bool ctrl, bool shift, bool alt);

    StageLayout layout_;
    std::string quality_ = "high";
    double frameRate_ = 30;
    uint32_t color_ = 0xFFFFFF;
    bool active_ = true;
    std::weak_ptr<DisplayObject> focus_;
    std::weak_ptr<DisplayObject> over_;
    std::weak_ptr<DisplayObject> pressed_;
    Point pointer_;
    bool buttonDown_ = false;
    bool ctrl_ = false, shift_ = false, alt_ = false;
    EventLoop* loop_ = nullptr;
    EventLoop::Id frameListener_ = 0;
};

}  // namespace rt
