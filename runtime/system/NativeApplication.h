#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "runtime/dynamic/Value.h"
#include "runtime/events/Event.h"
#include "runtime/events/EventDispatcher.h"

namespace rt {

// A launch or re-launch of the application, with the arguments it was given.
class InvokeEvent : public Event {
public:
    static constexpr const char* INVOKE = "invoke";
    explicit InvokeEvent(ValueList arguments) : Event(INVOKE), arguments(std::move(arguments)) {}
    ValueList arguments;
};

// The running application as the operating system sees it: focus, the device keys, exit,
// the idle mode and the first window. One instance per application (instance()); the
// backend reports what happens to the window through setActive/keyDown/backKey/requestClose
// and installs the handlers that carry out exit and the idle mode.
//
// Events dispatched:
//   - Event::ACTIVATE / Event::DEACTIVATE on focus changes, broadcast so that every
//     dispatcher listening for them (the stage included) hears them, this object too;
//   - KeyboardEvent::KEY_DOWN for keys sent through keyDown/backKey, on this object;
//   - Event::EXITING before the application ends, on this object;
//   - InvokeEvent::INVOKE for each launch of the application, on this object.
class NativeApplication : public EventDispatcher {
public:
    static constexpr const char* NORMAL = "normal";
    static constexpr const char* KEEP_AWAKE = "keepAwake";
    static constexpr const char* LANDSCAPE = "landscape";
    static constexpr const char* PORTRAIT = "portrait";

    struct WindowSize {
        int width = 0;
        int height = 0;
        bool operator==(const WindowSize&) const = default;
    };

    using ExitHandler = std::function<void(int code)>;
    using IdleModeHandler = std::function<void(bool keepAwake)>;

    NativeApplication();
    ~NativeApplication() override;

    // The application's instance, made on first use.
    static std::shared_ptr<NativeApplication> instance();
    // Replaces the instance (tests start each case from a fresh one); none makes a new one on
    // the next instance() call.
    static void setInstance(std::shared_ptr<NativeApplication> app);

    // Focus. Only changes dispatch: a second setActive(false) sends nothing.
    void setActive(bool active);
    bool active() const { return active_; }

    // Sends a key-down event with the key code; true when a listener consumed it
    // (preventDefault). An unconsumed back key runs the default back action.
    bool keyDown(int keyCode, unsigned charCode = 0);
    bool backKey();
    // The default action of an unconsumed back key; by default the application exits with 0.
    void setDefaultBackAction(std::function<void()> fn) { defaultBack_ = std::move(fn); }

    // Ends the application: EXITING is dispatched once, then the exit handler runs (by
    // default it asks the current event loop to stop). Later calls do nothing.
    void exit(int code = 0);
    // The user closes the window: EXITING is dispatched as a cancelable event; when no
    // listener prevents it the application exits with 0. Returns whether it exits.
    bool requestClose();
    bool exiting() const { return exited_; }
    int exitCode() const { return exitCode_; }
    void setExitHandler(ExitHandler fn) { exitHandler_ = std::move(fn); }

    // The application was launched (again) with these arguments: dispatches an InvokeEvent.
    // The backends call it once at start; any later launch may bring other arguments.
    void invoke(ValueList arguments);

    // "normal" or "keepAwake"; other texts are ignored.
    void setSystemIdleMode(const std::string& mode);
    const std::string& systemIdleMode() const { return idleMode_; }
    void setIdleModeHandler(IdleModeHandler fn);

    using WindowResizeHandler = std::function<void(int width, int height)>;

    // The size of the first window. The window opens before the application's root runs, so
    // a size asked for once it is open (markWindowOpened) goes to the resize handler, which
    // resizes the open window; where none is installed (headless runs, a size given on the
    // command line) the size is only recorded. Sizing applies only until the first frame has
    // been presented (markFirstFramePresented); sizes not above 0 are refused.
    bool setInitialWindowSize(int width, int height);
    WindowSize initialWindowSize() const { return windowSize_; }
    void setWindowResizeHandler(WindowResizeHandler fn) { resizeHandler_ = std::move(fn); }
    void markWindowOpened() { windowOpened_ = true; }
    bool windowOpened() const { return windowOpened_; }
    void markFirstFramePresented() { firstFramePresented_ = true; }
    bool firstFramePresented() const { return firstFramePresented_; }

    // "landscape" when the stage is wider than high, else "portrait" (a square is portrait).
    static const char* orientationFor(double stageWidth, double stageHeight);
    // Whether the device can turn the stage; the desktop cannot.
    bool supportsOrientationChange() const { return supportsOrientationChange_; }
    void setSupportsOrientationChange(bool supported) { supportsOrientationChange_ = supported; }

private:
    void finish(int code);

    bool active_ = true;
    bool exited_ = false;
    int exitCode_ = 0;
    bool windowOpened_ = false;
    bool firstFramePresented_ = false;
    bool supportsOrientationChange_ = false;
    std::string idleMode_ = NORMAL;
    WindowSize windowSize_;
    ExitHandler exitHandler_;
    IdleModeHandler idleHandler_;
    WindowResizeHandler resizeHandler_;
    std::function<void()> defaultBack_;
};

}  // namespace rt
