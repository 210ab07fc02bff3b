/*
 * Passes window events on to the stage and the application object; a key press goes to the stage
 * first, because its answer decides how a back key is handled.
 */
#include "runtime/render/WindowInput.h"

#include "runtime/core/EventLoop.h"
#include "runtime/display/Stage.h"
#include "runtime/events/Event.h"
#include "runtime/system/NativeApplication.h"

namespace rt {

void WindowInput::keyDown(Stage& stage, int keyCode, unsigned charCode, bool ctrl, bool shift, bool alt) {
    const bool consumed = !stage.keyDown(keyCode, charCode, ctrl, shift, alt);
    auto app = NativeApplication::instance();
    // A consumed back key still reaches the application, but as an ordinary key press.
    if (keyCode == KeyboardEvent::BACK && !consumed)
        app->backKey();
    else
        app->keyDown(keyCode, charCode);
}

void WindowInput::keyUp(Stage& stage, int keyCode, unsigned charCode, bool ctrl, bool shift, bool alt) {
    stage.keyUp(keyCode, charCode, ctrl, shift, alt);
}

bool WindowInput::closeRequested(EventLoop& loop) {
    // A refusal returns before requestStop, so the loop keeps running.
    if (!NativeApplication::instance()->requestClose()) return false;
    loop.requestStop();
    return true;
}

void WindowInput::focusChanged(bool active) { NativeApplication::instance()->setActive(active); }

}  // namespace rt
