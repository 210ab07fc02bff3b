#include "runtime/backends/sdl/SdlBackend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "runtime/backends/sdl/SdlKeys.h"
#include "runtime/backends/sdl/SdlNativeWindow.h"
#include "runtime/core/EventLoop.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Stage.h"
#include "runtime/graphics/BitmapData.h"
#include "runtime/render/WindowInput.h"

namespace rt {
namespace {

double steadyMs() { return static_cast<double>(SDL_GetPerformanceCounter()) * 1000.0 / SDL_GetPerformanceFrequency(); }

// The SDL window an event belongs to; 0 for events of no particular window.
uint32_t windowOf(const SDL_Event& e) {
    switch (e.type) {
        case SDL_WINDOWEVENT:
            return e.window.windowID;
        case SDL_MOUSEMOTION:
            return e.motion.windowID;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return e.button.windowID;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return e.key.windowID;
        case SDL_TEXTINPUT:
            return e.text.windowID;
        default:
            return 0;
    }
}

// Window events after which the window system needs the window's picture again: what it
// showed was covered, scaled or not there.
bool asksForRedraw(Uint8 windowEvent) {
    switch (windowEvent) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            return true;
        default:
            return false;
    }
}

// Gap between the main window and a further one opened beside it.
constexpr int kWindowGap = 8;

// A key event as the runtime takes it: its key code (0 for keys it has none for), the
// character it types and the modifiers held.
struct KeyPress {
    int code = 0;
    unsigned ch = 0;
    bool ctrl = false, shift = false, alt = false;
};

KeyPress keyPressOf(const SDL_KeyboardEvent& e) {
    const SDL_Keysym& k = e.keysym;
    KeyPress press;
    press.code = runtimeKeyCode(k.sym);
    press.shift = (k.mod & KMOD_SHIFT) != 0;
    press.ctrl = (k.mod & KMOD_CTRL) != 0;
    press.alt = (k.mod & KMOD_ALT) != 0;
    press.ch = runtimeCharCode(k.sym, press.shift);
    return press;
}

// Hands a mouse event of the left button or of motion to the stage. Touches also arrive as
// synthesised mouse events; those are skipped so that each touch counts once, as its finger
// events.
void pointerEvent(const SDL_Event& e, Stage& stage) {
    if (e.type == SDL_MOUSEMOTION) {
        if (e.motion.which != SDL_TOUCH_MOUSEID) stage.pointerMove(e.motion.x, e.motion.y);
        return;
    }
    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
    if (e.type == SDL_MOUSEBUTTONDOWN)
        stage.pointerDown(e.button.x, e.button.y);
    else
        stage.pointerUp(e.button.x, e.button.y);
}

}  // namespace

// The backend's further windows, for as long as the backend is open.
class SdlBackend::WindowPort final : public NativeWindowPort {
public:
    explicit WindowPort(SdlBackend& backend) : backend_(&backend) {}
    bool supported() const override { return backend_ != nullptr; }
    std::shared_ptr<NativeWindow> open(const NativeWindowInitOptions& options) override {
        return backend_ ? backend_->openWindow(options) : nullptr;
    }
    void detach() { backend_ = nullptr; }

private:
    SdlBackend* backend_;
};

SdlBackend::~SdlBackend() { shutdown(); }

bool SdlBackend::init(int width, int height, const std::string& title, std::string& error) {
    // Every frame is drawn by the program itself at the window's size, so showing it is a plain
    // copy into the window: SDL's software renderer onto the window system's own buffer does that
    // without a graphics driver. A driver would add its context and threads to every window (on a
    // software display a whole rasteriser: some 60 MB and several times the CPU per present).
    // These are defaults: the SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION environment
    // variables still choose otherwise.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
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
    port_ = std::make_shared<WindowPort>(*this);
    return true;
}

std::shared_ptr<NativeWindowPort> SdlBackend::nativeWindows() { return port_; }

std::shared_ptr<NativeWindow> SdlBackend::openWindow(const NativeWindowInitOptions& options) {
    if (!window_) return nullptr;
    int x = 0, y = 0, w = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowSize(window_, &w, nullptr);
    auto window = SdlNativeWindow::open(options, x + w + kWindowGap, y);
    if (window) windows_.push_back(window);
    return window;
}

SdlNativeWindow* SdlBackend::nativeWindow(uint32_t windowId) const {
    if (windowId == 0) return nullptr;
    for (const auto& w : windows_)
        if (!w->closed() && w->windowId() == windowId) return w.get();
    return nullptr;
}

void SdlBackend::pollInput(Stage& stage, EventLoop& loop) {
    queueScriptedInput(loop.frameCount() + 1);
    SDL_Event event;
    // Moving the focus from one of the application's windows to another loses it in one and
    // gains it in the other: only the state after all events counts.
    deferFocus_ = true;
    while (SDL_PollEvent(&event)) handleEvent(event, stage, loop);
    deferFocus_ = false;
    updateFocus();
    std::erase_if(windows_, [](const auto& w) { return w->closed(); });
    Stage* pointed = &stage;
    if (SDL_Window* under = SDL_GetMouseFocus())
        if (SdlNativeWindow* w = nativeWindow(SDL_GetWindowID(under))) pointed = &w->stage();
    showHandCursor(pointed->wantsHandCursor());
}

void SdlBackend::setInputScript(InputScript script) {
    script_ = std::move(script);
    scriptNext_ = 0;
}

void SdlBackend::queueScriptedInput(uint64_t frame) {
    if (!window_) return;
    const auto& actions = script_.actions();
    while (scriptNext_ < actions.size() && static_cast<uint64_t>(actions[scriptNext_].frame) <= frame)
        queueScriptedAction(actions[scriptNext_++]);
}

void SdlBackend::queueScriptedAction(const InputAction& a) {
    using Kind = InputAction::Kind;
    const uint32_t id = SDL_GetWindowID(window_);
    const Sint32 x = static_cast<Sint32>(std::lround(a.x)), y = static_cast<Sint32>(std::lround(a.y));
    auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
    auto motion = [&] {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = id;
        e.motion.x = x;
        e.motion.y = y;
        push(e);
    };
    auto button = [&](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = id;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        push(e);
    };
    auto key = [&](Uint32 type, SDL_Keycode sym) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = id;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
        push(e);
    };
    auto focus = [&](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = id;
        e.window.event = what;
        push(e);
    };
    switch (a.kind) {
        case Kind::Click:
            motion();
            button(SDL_MOUSEBUTTONDOWN);
            button(SDL_MOUSEBUTTONUP);
            break;
        case Kind::Down:
            button(SDL_MOUSEBUTTONDOWN);
            break;
        case Kind::Up:
            button(SDL_MOUSEBUTTONUP);
            break;
        case Kind::Move:
            motion();
            break;
        case Kind::Key:
            if (const SDL_Keycode sym = sdlKeyCode(a.keyCode)) {
                key(SDL_KEYDOWN, sym);
                key(SDL_KEYUP, sym);
            } else {
                Trace::error("scripted key " + std::to_string(a.keyCode) + " is on no key of the keyboard; skipped");
            }
            break;
        case Kind::Text: {
            // A text event holds a few bytes only: longer text goes in pieces, each ending on a
            // whole character.
            constexpr size_t kRoom = sizeof(SDL_TextInputEvent::text) - 1;
            std::string_view rest = a.text;
            while (!rest.empty()) {
                size_t n = std::min(rest.size(), kRoom);
                while (n < rest.size() && n > 0 && (static_cast<unsigned char>(rest[n]) & 0xC0) == 0x80) --n;
                if (n == 0) n = std::min(rest.size(), kRoom);
                SDL_Event e{};
                e.type = SDL_TEXTINPUT;
                e.text.windowID = id;
                std::memcpy(e.text.text, rest.data(), n);
                e.text.text[n] = '\0';
                push(e);
                rest.remove_prefix(n);
            }
            break;
        }
        case Kind::Deactivate:
            focus(SDL_WINDOWEVENT_FOCUS_LOST);
            break;
        case Kind::Activate:
            focus(SDL_WINDOWEVENT_FOCUS_GAINED);
            break;
    }
}

void SdlBackend::updateFocus() {
    if (!deferFocus_) WindowInput::focusChanged(mainFocused_ || focusedWindow_ != 0);
}

void SdlBackend::handleWindowEvent(const SDL_Event& e, SdlNativeWindow& window) {
    Stage& stage = window.stage();
    switch (e.type) {
        case SDL_WINDOWEVENT:
            if (asksForRedraw(e.window.event)) window.requestRedraw();
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                if (focusedWindow_ == window.windowId()) focusedWindow_ = 0;
                window.close();
                updateFocus();
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                focusedWindow_ = window.windowId();
                updateFocus();
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                if (focusedWindow_ == window.windowId()) focusedWindow_ = 0;
                updateFocus();
            } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                stage.setWindowSize(std::max(1, e.window.data1), std::max(1, e.window.data2));
            }
            break;
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            pointerEvent(e, stage);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Keys in a further window stay with its stage: they are not the application's keys.
            const KeyPress k = keyPressOf(e.key);
            if (k.code == 0) break;
            if (e.type == SDL_KEYDOWN)
                stage.keyDown(k.code, k.ch, k.ctrl, k.shift, k.alt);
            else
                stage.keyUp(k.code, k.ch, k.ctrl, k.shift, k.alt);
            break;
        }
        case SDL_TEXTINPUT:
            if (e.text.text[0] != '\0') stage.textInput(e.text.text);
            break;
        default:
            break;
    }
}

void SdlBackend::showHandCursor(bool hand) {
    if (!window_ || hand == handShown_) return;
    if (hand && !handCursor_) handCursor_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    SDL_SetCursor(hand && handCursor_ ? handCursor_ : SDL_GetDefaultCursor());
    handShown_ = hand;
}

void SdlBackend::handleEvent(const SDL_Event& e, Stage& stage, EventLoop& loop) {
    if (SdlNativeWindow* window = nativeWindow(windowOf(e))) {
        handleWindowEvent(e, *window);
        return;
    }
    switch (e.type) {
        case SDL_QUIT:
            WindowInput::closeRequested(loop);
            break;
        // The renderer's buffers were lost (with them its textures, after a device reset).
        case SDL_RENDER_TARGETS_RESET:
            redrawAll();
            break;
        case SDL_RENDER_DEVICE_RESET:
            if (texture_) SDL_DestroyTexture(texture_);
            texture_ = nullptr;
            textureWidth_ = textureHeight_ = 0;
            uploaded_ = nullptr;
            for (const auto& w : windows_) w->texturesLost();
            redrawAll();
            break;
        case SDL_WINDOWEVENT:
            if (asksForRedraw(e.window.event)) redraw_ = true;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    stage.setWindowSize(std::max(1, e.window.data1), std::max(1, e.window.data2));
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    mainFocused_ = true;
                    updateFocus();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    mainFocused_ = false;
                    updateFocus();
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    WindowInput::closeRequested(loop);
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            pointerEvent(e, stage);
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
            const KeyPress k = keyPressOf(e.key);
            if (k.code == 0) break;
            if (e.type == SDL_KEYDOWN)
                WindowInput::keyDown(stage, k.code, k.ch, k.ctrl, k.shift, k.alt);
            else
                WindowInput::keyUp(stage, k.code, k.ch, k.ctrl, k.shift, k.alt);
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

void SdlBackend::redrawAll() {
    redraw_ = true;
    for (const auto& w : windows_) w->requestRedraw();
}

void SdlBackend::present(const BitmapData& frame) {
    for (const auto& w : windows_)
        if (!w->closed()) w->present();
    if (!renderer_ || frame.disposed()) return;
    if (!ensureTexture(frame.width(), frame.height())) return;
    // The frame's version is the renderer's mark of a new picture: the same picture at the same
    // version is on screen already, unless the window system asked for it again.
    const bool changed = uploaded_ != &frame || uploadedVersion_ != frame.version();
    if (!changed && !redraw_) return;
    if (changed) {
        SDL_UpdateTexture(texture_, nullptr, frame.constData(), frame.stride() * 4);
        uploaded_ = &frame;
        uploadedVersion_ = frame.version();
    }
    redraw_ = false;
    ++presentedFrames_;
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
    if (port_) port_->detach();
    port_.reset();
    // Further windows go before the main one; whoever still holds one keeps a closed window.
    std::vector<std::shared_ptr<SdlNativeWindow>> windows = std::move(windows_);
    windows_.clear();
    for (const auto& w : windows) w->close();
    focusedWindow_ = 0;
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
    redraw_ = true;
    if (sdlStarted_) {
        SDL_StopTextInput();
        // Only the video part: sound may still be using SDL.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        sdlStarted_ = false;
    }
}

}  // namespace rt
