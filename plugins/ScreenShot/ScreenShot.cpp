/*
 * Runs one screenshot as a chain of steps that share a Run object. execute fills the Run with the
 * menus and the picture and starts a timer, the timer calls save, and save hands the picture to
 * the photo library with two handlers that pick the closing menu. The timer and the handlers each
 * hold the Run, so it lives until the last of them is released. They test alive_ before acting,
 * since the action may be gone by then.
 */
#include "plugins/ScreenShot/ScreenShot.h"

#include "engine/GameSettings.h"
#include "engine/ViewPort.h"
#include "engine/functions/Slots.h"
#include "engine/menus/Menu.h"
#include "engine/variables/VariableBase.h"
#include "plugins/ScreenShot/Setup.h"
#include "runtime/core/EventLoop.h"
#include "runtime/core/Trace.h"
#include "runtime/graphics/BitmapData.h"
#include "runtime/render/Renderer.h"
#include "runtime/system/SystemPorts.h"

namespace lumora::screenshot {

namespace {

// Null when the slot has no target or its target is not a menu. switchTo accepts null, so execute
// can store the result unchecked.
Menu* menuIn(const FunctionBase::Arguments& arguments, size_t slot) {
    VariableBase* target = Slots::target(arguments, slot);
    return target ? target->asMenu() : nullptr;
}

}  // namespace

ScreenShot::ScreenShot() {
    builderType = "ACTION";
    builderLabel = "Screenshot - Take Screenshot";
    newBuilderEnglishCode =
        "Screenshot, saving:{0, null, select menu, VARIABLEBASED, MENU}, saved: {1, null, select menu, "
        "VARIABLEBASED, MENU}, not saved: {2, null, select menu, VARIABLEBASED, MENU}";
    returnType = "ACTION";
    complexFunctionPre = std::string("action[") + Setup::kActionKey;
}

ScreenShot::~ScreenShot() = default;

std::shared_ptr<rt::BitmapData> ScreenShot::capture() {
    const GameSettingsState& settings = GameSettings::get();
    auto picture = rt::BitmapData::tryCreate(settings.gameWidth, settings.gameHeight, false, 0xFF000000);
    if (!picture) {
        rt::Trace::trace("screenshot: a game of " + std::to_string(settings.gameWidth) + " x " +
                  std::to_string(settings.gameHeight) + " cannot be pictured");
        return nullptr;
    }
    // Without a view port the picture stays plain black but still counts as a picture, so the run
    // goes on to save it.
    if (settings.gameViewPort) {
        rt::Rectangle clip{0, 0, double(settings.gameWidth), double(settings.gameHeight)};
        rt::drawDisplayObject(*picture, *settings.gameViewPort, rt::Matrix(), &clip, false);
    }
    return picture;
}

bool ScreenShot::execute(VariableBase*, const Arguments& arguments) {
    auto run = std::make_shared<Run>();
    run->saving = menuIn(arguments, 0);
    run->saved = menuIn(arguments, 1);
    run->notSaved = menuIn(arguments, 2);
    // Pictured before the saving menu is shown, so the picture shows what the player saw.
    run->picture = capture();
    switchTo(run->saving);

    rt::EventLoop* loop = rt::EventLoop::current();
    if (!loop) {
        rt::Trace::trace("screenshot: no event loop to wait on; the picture is not saved");
        switchTo(run->notSaved);
        return true;
    }
    std::weak_ptr<bool> alive = alive_;
    // The expiry test must come before save, because save is a member call on an action that may
    // have been destroyed during the delay.
    loop->setTimeout(kSaveDelayMs, [this, alive, run] {
        if (!alive.expired()) save(run);
    });
    return true;
}

void ScreenShot::save(const std::shared_ptr<Run>& run) {
    // A failed capture is answered here, after the delay, so the saving menu is shown first in
    // that case too.
    if (!run->picture) {
        switchTo(run->notSaved);
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    rt::PhotoLibrary::Handlers handlers;
    handlers.complete = [alive, run] {
        if (!alive.expired()) switchTo(run->saved);
    };
    handlers.error = [alive, run](const std::string&) {
        if (!alive.expired()) switchTo(run->notSaved);
    };
    rt::SystemPorts::photoLibrary().addPicture(*run->picture, std::move(handlers));
}

void ScreenShot::switchTo(Menu* menu) {
    if (!menu) return;
    GameSettingsState& settings = GameSettings::get();
    // The old menu must be noted before currentMenu is overwritten, or both fields would name the
    // new one. From menu A, a saved run leaves previousMenu as A and then as the saving menu.
    settings.previousMenu = settings.currentMenu;
    settings.currentMenu = menu;
    if (settings.gameViewPort) GameSettings::menuChange();
}

}  // namespace lumora::screenshot
