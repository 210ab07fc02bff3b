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
    // Draws the stage if it changed and shows the frame when it was drawn anew or a redraw was
    // asked for; an unchanged window is left as it is.
    void present();
    // The window system asks for the window's content again (exposed, resized, restored).
    void requestRedraw() { redraw_ = true; }
    // The renderer lost its textures: the frame is uploaded again into a new one.
    void texturesLost();
    // How many times the window was shown, and how many frames of its stage were drawn.
    uint64_t presentedFrames() const { return presentedFrames_; }
    uint64_t framesDrawn() const { return renderer_.framesDrawn(); }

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
    uint64_t presentedFrames_ = 0;
    bool uploaded_ = false;  // the texture holds the renderer's current frame
    bool redraw_ = true;
};

}  // namespace rt
