#pragma once
#include <cstdint>
#include <string>

#include "runtime/render/Backend.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Cursor;
union SDL_Event;

namespace rt {

// A desktop window through SDL2: resizable, opened at the stage's size, each frame uploaded to a
// streaming ARGB8888 texture and shown scaled to the window. Mouse, touch (first finger), keys,
// text input, window size and focus go to the stage; the close button ends the loop. The
// pointer shows a hand over buttons that ask for one.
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
    void shutdown() override;

    // Keeps the screen saver away while the application asks to stay awake.
    void setKeepAwake(bool keepAwake);
    // Gives the open window a new size (in window pixels).
    void resizeWindow(int width, int height);

    // Hands one event to the stage and loop as pollInput does (for tests with synthetic events).
    void handleEvent(const SDL_Event& event, Stage& stage, EventLoop& loop);

private:
    bool ensureTexture(int width, int height);
    void showHandCursor(bool hand);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    const BitmapData* uploaded_ = nullptr;
    uint64_t uploadedVersion_ = 0;
    SDL_Cursor* handCursor_ = nullptr;
    bool handShown_ = false;
    double nextFrameMs_ = -1;
    int64_t fingerId_ = -1;
    bool sdlStarted_ = false;
};

}  // namespace rt
