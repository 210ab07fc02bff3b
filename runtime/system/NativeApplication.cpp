/*
 * Holds the application's state and turns reports from the backend into events, with installed
 * handlers doing the outside work. Both ways of ending, exit() and requestClose(), dispatch
 * EXITING first and then meet in finish(), which records the code and stops the program. Once
 * exited_ is set, focus changes and further exits are ignored.
 */
#include "runtime/system/NativeApplication.h"

#include "runtime/core/EventLoop.h"

namespace rt {

namespace {
std::shared_ptr<NativeApplication>& slot() {
    static std::shared_ptr<NativeApplication> app;
    return app;
}
}  // namespace

NativeApplication::NativeApplication() = default;
NativeApplication::~NativeApplication() = default;

std::shared_ptr<NativeApplication> NativeApplication::instance() {
    auto& app = slot();
    if (!app) app = std::make_shared<NativeApplication>();
    return app;
}

void NativeApplication::setInstance(std::shared_ptr<NativeApplication> app) { slot() = std::move(app); }

void NativeApplication::setActive(bool active) {
    // active_ starts true, so a first setActive(true) sends nothing.
    if (active == active_ || exited_) return;
    active_ = active;
    Event event(active ? Event::ACTIVATE : Event::DEACTIVATE);
    EventDispatcher::broadcast(event);
}

bool NativeApplication::keyDown(int keyCode, unsigned charCode) {
    KeyboardEvent event(KeyboardEvent::KEY_DOWN);
    event.keyCode = keyCode;
    event.charCode = charCode;
    // dispatchEvent gives false when a listener prevented the default, hence the negation.
    return !dispatchEvent(event);
}

// True means a listener consumed the key; false means the default action has already run here, so
// the caller need not run one.
bool NativeApplication::backKey() {
    if (keyDown(KeyboardEvent::BACK)) return true;
    if (defaultBack_)
        defaultBack_();
    else
        exit(0);
    return false;
}

void NativeApplication::exit(int code) {
    if (exited_) return;
    // Set before the dispatch, so a listener that calls exit() again returns at once instead of
    // recursing.
    exited_ = true;
    exitCode_ = code;
    Event event(Event::EXITING);
    dispatchEvent(event);
    finish(code);
}

void NativeApplication::finish(int code) {
    exited_ = true;
    exitCode_ = code;
    if (exitHandler_) {
        exitHandler_(code);
    } else if (auto* loop = EventLoop::current()) {
        loop->requestStop();
    }
}

bool NativeApplication::requestClose() {
    if (exited_) return true;
    // Unlike in exit(), exited_ stays false during this dispatch, because a listener may still
    // keep the application running.
    Event event(Event::EXITING, false, true);
    if (!dispatchEvent(event)) return false;
    finish(0);
    return true;
}

void NativeApplication::invoke(ValueList arguments) {
    InvokeEvent event(std::move(arguments));
    dispatchEvent(event);
}

void NativeApplication::setSystemIdleMode(const std::string& mode) {
    if (mode != NORMAL && mode != KEEP_AWAKE) return;
    idleMode_ = mode;
    if (idleHandler_) idleHandler_(idleMode_ == KEEP_AWAKE);
}

void NativeApplication::setIdleModeHandler(IdleModeHandler fn) {
    idleHandler_ = std::move(fn);
    // Passes on the current mode at once, so a mode set before the handler was installed is not
    // lost.
    if (idleHandler_) idleHandler_(idleMode_ == KEEP_AWAKE);
}

bool NativeApplication::setInitialWindowSize(int width, int height) {
    if (firstFramePresented_ || width <= 0 || height <= 0) return false;
    windowSize_ = {width, height};
    // Before the window opens the size is only stored, to be read through initialWindowSize().
    if (windowOpened_ && resizeHandler_) resizeHandler_(width, height);
    return true;
}

const char* NativeApplication::orientationFor(double stageWidth, double stageHeight) {
    return stageWidth > stageHeight ? LANDSCAPE : PORTRAIT;
}

}  // namespace rt
