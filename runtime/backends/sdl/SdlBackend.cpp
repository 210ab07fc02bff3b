#include "runtime/backends/sdl/SdlBackend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "runtime/backends/sdl/SdlKeys.h"
#include "runtime/core/EventLoop.h"
#include "runtime/display/Stage.h"
#include "runtime/graphics/BitmapData.h"
#include "runtime/render/WindowInput.h"

namespace rt {
namespace {

double steadyMs() { return static_cast<double>(SDL_GetPerformanceCounter()) * 1000.0 / SDL_GetPerformanceFrequency(); }

}  // namespace

SdlBackend::~SdlBackend() { shutdown(); }

bool SdlBackend::init(int width, int height, const std::string& title, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display is available (") + SDL_GetError() +
                "); run with --headless to run without a window";
        return false;
    }
    sdlStarted_ = true;
    // With no screen SDL falls back to drivers that show nothing; unless one was asked for by
    // name, that counts as having no display.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        !(asked && std::strcmp(asked, driver) == 0)) {
        error = "no display is available; run with --headless to run without a window";
        shutdown();
        return false;
    }
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE);
    if (!window_) {
        error = std::string("the window could not be opened (") + SDL_GetError() +
                "); run with --headless to run without a window";
        shutdown();
        return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error = std::string("the window cannot show pictures (") + SDL_GetError() + ")";
        shutdown();
        return false;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_StartTextInput();
    return true;
}

void SdlBackend::pollInput(Stage& stage, EventLoop& loop) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handleEvent(event, stage, loop);
    showHandCursor(stage.wantsHandCursor());
}

void SdlBackend::showHandCursor(bool hand) {
    if (!window_ || hand == handShown_) return;
    if (hand && !handCursor_) handCursor_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    SDL_SetCursor(hand && handCursor_ ? handCursor_ : SDL_GetDefaultCursor());
    handShown_ = hand;
}

void SdlBackend::handleEvent(const SDL_Event& e, Stage& stage, EventLoop& loop) {
    switch (e.type) {
        case SDL_QUIT:
            WindowInput::closeRequested(loop);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    stage.setWindowSize(std::max(1, e.window.data1), std::max(1, e.window.data2));
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    WindowInput::focusChanged(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    WindowInput::focusChanged(false);
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    WindowInput::closeRequested(loop);
                    break;
                default:
                    break;
            }
            break;
        // Touches also arrive as synthesised mouse events; those are skipped so that each touch
        // counts once, as the finger events below.
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) stage.pointerMove(e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                stage.pointerDown(e.button.x, e.button.y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                stage.pointerUp(e.button.x, e.button.y);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Only the first finger down drives the pointer; finger positions are 0..1 of the window.
            if (e.type == SDL_FINGERDOWN && fingerId_ < 0) fingerId_ = e.tfinger.fingerId;
            if (e.tfinger.fingerId != fingerId_) break;
            double x = e.tfinger.x * std::max(1, stage.windowWidth());
            double y = e.tfinger.y * std::max(1, stage.windowHeight());
            if (e.type == SDL_FINGERDOWN) {
                stage.pointerMove(x, y);
                stage.pointerDown(x, y);
            } else if (e.type == SDL_FINGERMOTION) {
                stage.pointerMove(x, y);
            } else {
                stage.pointerUp(x, y);
                fingerId_ = -1;
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_Keysym& k = e.key.keysym;
            int code = runtimeKeyCode(k.sym);
            if (code == 0) break;
            bool shift = (k.mod & KMOD_SHIFT) != 0, ctrl = (k.mod & KMOD_CTRL) != 0, alt = (k.mod & KMOD_ALT) != 0;
            unsigned ch = runtimeCharCode(k.sym, shift);
            if (e.type == SDL_KEYDOWN)
                WindowInput::keyDown(stage, code, ch, ctrl, shift, alt);
            else
                WindowInput::keyUp(stage, code, ch, ctrl, shift, alt);
            break;
        }
        case SDL_TEXTINPUT:
            if (e.text.text[0] != '\0') stage.textInput(e.text.text);
            break;
        default:
            break;
    }
}

bool SdlBackend::ensureTexture(int width, int height) {
    if (texture_ && textureWidth_ == width && textureHeight_ == height) return true;
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    textureWidth_ = texture_ ? width : 0;
    textureHeight_ = texture_ ? height : 0;
    uploaded_ = nullptr;
    return texture_ != nullptr;
}

void SdlBackend::present(const BitmapData& frame) {
    if (!renderer_ || frame.disposed()) return;
    if (!ensureTexture(frame.width(), frame.height())) return;
    if (uploaded_ != &frame || uploadedVersion_ != frame.version()) {
        SDL_UpdateTexture(texture_, nullptr, frame.constData(), frame.stride() * 4);
        uploaded_ = &frame;
        uploadedVersion_ = frame.version();
    }
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

void SdlBackend::waitForNextFrame(double frameRate) {
    const double period = 1000.0 / std::clamp(frameRate, 0.01, 1000.0);
    const double now = steadyMs();
    // A frame that ran late starts a new schedule rather than rushing to catch up.
    if (nextFrameMs_ < 0 || now - nextFrameMs_ > period) nextFrameMs_ = now;
    nextFrameMs_ += period;
    const double wait = nextFrameMs_ - now;
    if (wait >= 1) SDL_Delay(static_cast<Uint32>(wait));
}

void SdlBackend::resizeWindow(int width, int height) {
    if (window_) SDL_SetWindowSize(window_, width, height);
}

void SdlBackend::setKeepAwake(bool keepAwake) {
    if (!sdlStarted_) return;
    if (keepAwake)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

bool SdlBackend::setClipboardText(const std::string& text) {
    return sdlStarted_ && SDL_SetClipboardText(text.c_str()) == 0;
}

void SdlBackend::shutdown() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (handCursor_) SDL_FreeCursor(handCursor_);
    handCursor_ = nullptr;
    handShown_ = false;
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    uploaded_ = nullptr;
    if (sdlStarted_) {
        SDL_StopTextInput();
        // Only the video part: sound may still be using SDL.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        sdlStarted_ = false;
    }
}

}  // namespace rt
