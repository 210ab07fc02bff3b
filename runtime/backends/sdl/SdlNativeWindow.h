#pragma once
#include <cstdint>
#include <memory>

#include "runtime/display/NativeWindow.h"
#include "runtime/render/Renderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace rt {

// A further desktop window through SDL2. Its stage is drawn by a renderer of its own, like the
// main window's, and shown through a streaming texture; the backend routes the window's input
// to that stage and closes it when the user does.
class SdlNativeWindow final : public NativeWindow {
public:
    // None when SDL could not open the window.
    static std::shared_ptr<SdlNativeWindow> open(const NativeWindowInitOptions& options, int x, int y);
    ~SdlNativeWindow() override;

    explicit SdlNativeWindow(NativeWindowInitOptions options);

    uint32_t windowId() const { return windowId_; }
    // Draws the stage if it changed and shows the frame.
    void present();

protected:
    void activateNative() override;
    void closeNative() override;

private:
    void destroy();

    Renderer renderer_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    uint32_t windowId_ = 0;
    uint64_t shownFrames_ = 0;
};

}  // namespace rt
