#pragma once
#include <memory>
#include <string>

namespace rt {

class BitmapData;
class EventLoop;
class NativeWindowPort;
class Stage;

// The platform layer under the application: a window (or none), input, presenting frames.
// Everything above talks to this interface only; one implementation per platform.
class Backend {
public:
    virtual ~Backend() = default;

    // Opens the output surface at the stage's size. On failure returns false and says why.
    virtual bool init(int width, int height, const std::string& title, std::string& error) = 0;
    // Feeds the input that arrived since the last call into the stage (pointer, keys, text,
    // resize, focus) and asks the loop to stop when the user closed the application.
    virtual void pollInput(Stage& stage, EventLoop& loop) = 0;
    // Shows a rendered frame (opaque ARGB, the window's size).
    virtual void present(const BitmapData& frame) = 0;
    // Waits until the next frame is due at the given rate; returns at once where the backend
    // runs frames back to back.
    virtual void waitForNextFrame(double frameRate) = 0;
    // Puts text on the system clipboard; false when the platform refused it.
    virtual bool setClipboardText(const std::string& text) = 0;
    // Opens the application's further windows, drawn and fed like the main one; none where the
    // platform has no native windows. Valid from init() to shutdown().
    virtual std::shared_ptr<NativeWindowPort> nativeWindows() = 0;
    virtual void shutdown() = 0;
};

}  // namespace rt
