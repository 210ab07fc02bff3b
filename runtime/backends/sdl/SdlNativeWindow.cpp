/*
 * Opens a further SDL window with its own renderer, and shows the window's stage in it through a
 * texture. A frame travels from the stage through renderer_ into a bitmap, from there into the
 * texture, and then to the window. Two flags decide how much of that is done: uploaded_ covers the
 * texture's content, redraw_ the window's. Closing and destruction both end in destroy(), after
 * which present() does nothing.
 */
#include "runtime/backends/sdl/SdlNativeWindow.h"

#include <SDL2/SDL.h>

#include "runtime/core/Trace.h"
#include "runtime/display/Stage.h"

namespace rt {

SdlNativeWindow::SdlNativeWindow(NativeWindowInitOptions options)
    : NativeWindow(std::move(options)), renderer_(stage()) {}

std::shared_ptr<SdlNativeWindow> SdlNativeWindow::open(const NativeWindowInitOptions& options, int x, int y) {
    auto window = std::make_shared<SdlNativeWindow>(options);
    Uint32 flags = 0;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.type == NativeWindowType::Utility) flags |= SDL_WINDOW_UTILITY;
    if (options.type == NativeWindowType::Lightweight) flags |= SDL_WINDOW_BORDERLESS;
    window->window_ = SDL_CreateWindow(options.title.c_str(), x, y, options.width, options.height, flags);
    // SDL picks the renderer first; if that fails, the software renderer is tried before giving
    // up.
    if (window->window_) window->sdlRenderer_ = SDL_CreateRenderer(window->window_, -1, 0);
    if (window->window_ && !window->sdlRenderer_)
        window->sdlRenderer_ = SDL_CreateRenderer(window->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!window->sdlRenderer_) {
        Trace::error(std::string("a further window could not be opened (") + SDL_GetError() + ")");
        // The window may exist although its renderer does not, so it is released here; the
        // destructor then finds null handles.
        window->destroy();
        return nullptr;
    }
    window->windowId_ = SDL_GetWindowID(window->window_);
    return window;
}

SdlNativeWindow::~SdlNativeWindow() { destroy(); }

void SdlNativeWindow::present() {
    if (!sdlRenderer_) return;
    const bool drew = renderer_.renderIfChanged();
    const BitmapData& frame = renderer_.frame();
    if (frame.disposed()) return;
    if (!drew && uploaded_ && !redraw_) return;
    int tw = 0, th = 0;
    if (texture_) SDL_QueryTexture(texture_, nullptr, nullptr, &tw, &th);
    // The texture must match the frame's size, so a resized stage gets a new one. Clearing
    // uploaded_ forces the upload below even when nothing was drawn this time, and makes the next
    // call try again if creation fails.
    if (!texture_ || tw != frame.width() || th != frame.height()) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(sdlRenderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                     frame.width(), frame.height());
        uploaded_ = false;
        if (!texture_) return;
    }
    // SDL wants the row length in bytes; the stride counts pixels of 4 bytes, so 100 pixels make
    // 400.
    if (drew || !uploaded_) SDL_UpdateTexture(texture_, nullptr, frame.constData(), frame.stride() * 4);
    uploaded_ = true;
    redraw_ = false;
    ++presentedFrames_;
    SDL_RenderClear(sdlRenderer_);
    SDL_RenderCopy(sdlRenderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(sdlRenderer_);
}

void SdlNativeWindow::texturesLost() {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    uploaded_ = false;
    redraw_ = true;
}

void SdlNativeWindow::activateNative() {
    if (!window_) return;
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
}

void SdlNativeWindow::closeNative() { destroy(); }

// The texture goes before the renderer that owns it, and the renderer before its window. Nulling
// the handles makes a second call harmless.
void SdlNativeWindow::destroy() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    sdlRenderer_ = nullptr;
    window_ = nullptr;
}

}  // namespace rt
