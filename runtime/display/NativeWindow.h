#pragma once
#include <memory>
#include <string>

#include "runtime/events/EventDispatcher.h"

namespace rt {

class NativeWindowPort;
class Stage;

enum class NativeWindowType { Normal, Utility, Lightweight };

// How a window is made: its kind, whether the user may resize it, its size in window pixels.
struct NativeWindowInitOptions {
    NativeWindowType type = NativeWindowType::Normal;
    bool resizable = true;
    int width = 800;
    int height = 600;
    std::string title;
};

// A further window of the application beside its main one, with a stage of its own that takes
// that window's input and is drawn into it. Closing it (by code or by the user) closes only
// this window: it sends Event::CLOSE once; the stage stays usable but is shown nowhere.
//
// Windows come from the installed port; with none (headless runs) the platform has no native
// windows and create() gives none.
class NativeWindow : public EventDispatcher {
public:
    ~NativeWindow() override;
    NativeWindow(const NativeWindow&) = delete;
    NativeWindow& operator=(const NativeWindow&) = delete;

    static bool isSupported();
    // A new window, or none where the platform has no native windows or it could not be opened.
    static std::shared_ptr<NativeWindow> create(const NativeWindowInitOptions& options);
    // None: no native windows.
    static void setPort(std::shared_ptr<NativeWindowPort> port);
    static std::shared_ptr<NativeWindowPort> port();

    Stage& stage() const { return *stage_; }
    const NativeWindowInitOptions& options() const { return options_; }
    // Brings the window to the front and gives it the focus.
    void activate();
    bool closed() const { return closed_; }
    void close();

protected:
    explicit NativeWindow(NativeWindowInitOptions options);
    virtual void activateNative() = 0;
    virtual void closeNative() = 0;

private:
    NativeWindowInitOptions options_;
    std::shared_ptr<Stage> stage_;
    bool closed_ = false;
};

// Opens native windows for the platform.
class NativeWindowPort {
public:
    virtual ~NativeWindowPort() = default;
    virtual bool supported() const = 0;
    // None when the window could not be opened.
    virtual std::shared_ptr<NativeWindow> open(const NativeWindowInitOptions& options) = 0;
};

}  // namespace rt
