#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/backends/headless/InputScript.h"
#include "runtime/render/Backend.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Cursor;
union SDL_Event;

namespace rt {

class NativeWindow;
class SdlNativeWindow;
class NativeWindowPort;
struct NativeWindowInitOptions;

// A desktop window through SDL2: resizable, opened at the stage's size, each frame uploaded to a
// streaming ARGB8888 texture and shown scaled to the window, by SDL's software renderer unless
// the environment asks SDL for another. A window is shown again only when
// its frame changed or the window system asks for it (exposed, resized, shown, restored, the
// renderer's buffers lost): an idle window costs no upload and no present. Mouse, touch (first
// finger), keys, text input, window size and focus go to the stage; the close button ends the
// loop. The pointer shows a hand over buttons that ask for one.
//
// Further windows (nativeWindows()) open beside the main one. At every frame the main window
// takes, each draws its own stage if that changed and is shown by the same rule; its mouse, keys
// and text go to its own stage, and its close button closes only it. The application counts as
// active while any of its windows has the focus.
//
// A script of input actions (setInputScript) plays in the main window as if a player did it:
// each action is queued at the start of its frame as the SDL events a mouse, the keyboard or the
// window system would send, and takes the same way to the stage as the window's own events.
class SdlBackend final : public Backend {
public:
    SdlBackend() = default;
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    bool init(int width, int height, const std::string& title, std::string& error) override;
    void pollInput(Stage& stage, EventLoop& loop) override;
    void present(const BitmapData& frame) override;
    void waitForNextFrame(double frameRate) override;
    bool setClipboardText(const std::string& text) override;
    std::shared_ptr<NativeWindowPort> nativeWindows() override;
    void shutdown() override;

    // Opens a further window to the right of the main one; none when SDL refuses.
    std::shared_ptr<NativeWindow> openWindow(const NativeWindowInitOptions& options);

    // Keeps the screen saver away while the application asks to stay awake.
    void setKeepAwake(bool keepAwake);
    // Gives the open window a new size (in window pixels).
    void resizeWindow(int width, int height);

    // Hands one event to the stage and loop as pollInput does (for tests with synthetic events).
    void handleEvent(const SDL_Event& event, Stage& stage, EventLoop& loop);

    // How many times the main window was shown (each a present of the window).
    uint64_t presentedFrames() const { return presentedFrames_; }

    // Actions to play in the main window, frames counted from 1 as the loop counts them.
    void setInputScript(InputScript script);
    const InputScript& inputScript() const { return script_; }
    // How many of the script's actions have been queued.
    size_t scriptedDelivered() const { return scriptNext_; }

private:
    class WindowPort;

    bool ensureTexture(int width, int height);
    void showHandCursor(bool hand);
    // The open further window with that SDL id, or null for the main window and unknown ids.
    SdlNativeWindow* nativeWindow(uint32_t windowId) const;
    void handleWindowEvent(const SDL_Event& event, SdlNativeWindow& window);
    void updateFocus();
    // The window system lost what the windows show: every window is shown again at its next frame.
    void redrawAll();
    // Queues the script's actions due by `frame` (and any earlier ones not yet queued).
    void queueScriptedInput(uint64_t frame);
    void queueScriptedAction(const InputAction& action);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    const BitmapData* uploaded_ = nullptr;
    uint64_t uploadedVersion_ = 0;
    bool redraw_ = true;  // the main window must be shown again even if its frame is the same
    uint64_t presentedFrames_ = 0;
    SDL_Cursor* handCursor_ = nullptr;
    bool handShown_ = false;
    double nextFrameMs_ = -1;
    int64_t fingerId_ = -1;
    bool sdlStarted_ = false;
    std::shared_ptr<WindowPort> port_;
    std::vector<std::shared_ptr<SdlNativeWindow>> windows_;
    bool mainFocused_ = true;
    uint32_t focusedWindow_ = 0;  // the further window with the focus, 0 for none
    bool deferFocus_ = false;     // inside pollInput: the focus is settled once all events are in
    InputScript script_;
    size_t scriptNext_ = 0;
};

}  // namespace rt
