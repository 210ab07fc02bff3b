#pragma once
#include <memory>

#include "engine/functions/FunctionBase.h"

namespace rt {
class BitmapData;
}

namespace lumora {
class Menu;
}

namespace lumora::screenshot {

// "sorrelbyDurerArEdovur4-screenShot": takes a picture of the game view at the game's design
// size, shows the saving menu, hands the picture to the device's photo library 400 ms later and
// shows the saved or the not-saved menu when the library answers.
//
// Every run keeps its own picture and menus, so two runs close together each save their own
// picture once and each answer shows the menus of the run it belongs to.
class ScreenShot : public FunctionBase {
public:
    static constexpr double kSaveDelayMs = 400;

    ScreenShot();
    ~ScreenShot() override;

    bool execute(VariableBase* node, const Arguments& arguments) override;

    // The game view port drawn at one pixel per game unit into an opaque black picture of the
    // game's size; none when that size cannot be made.
    static std::shared_ptr<rt::BitmapData> capture();

private:
    struct Run {
        Menu* saving = nullptr;
        Menu* saved = nullptr;
        Menu* notSaved = nullptr;
        std::shared_ptr<rt::BitmapData> picture;
    };
    void save(const std::shared_ptr<Run>& run);
    // Switches menus as "changeMenu" does; a slot that named no menu switches nothing.
    static void switchTo(Menu* menu);

    // Dropped with the action, so a timer or an answer that comes after the engine is gone does
    // nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace lumora::screenshot
