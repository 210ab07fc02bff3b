#pragma once
#include <memory>

#include "runtime/display/Sprite.h"
#include "runtime/events/EventDispatcher.h"

namespace lumora {

// The container in which menus are shown: its one child, mainDisplay, holds the current menu's
// display. Its first update arms the author shortcuts (Ctrl+D edit mode, Ctrl+C copy of the
// definition while in edit mode), active once the view port is on the stage.
class ViewPort : public rt::Sprite {
public:
    static std::shared_ptr<ViewPort> create();

    std::shared_ptr<rt::Sprite> mainDisplay;

    // (Re)attaches mainDisplay as the top child; arms the shortcuts on the first call.
    void update();
    // The shortcut handler, also reached from the stage's key events.
    void onKeyDown(int keyCode, bool ctrl);

private:
    ViewPort();
    bool shortcutsArmed_ = false;
    rt::ListenerHandle keyListener_{};
    rt::ListenerHandle stageListener_{};
};

}  // namespace lumora
