#pragma once
#include <string>

#include "engine/GameSettingsState.h"

namespace rt {
class DisplayObjectContainer;
}

namespace lumora {

class Menu;
class VariableBase;

// The engine's settings and controller: builds the engine from the definition in two
// initiations, switches and shows menus and ticks the current menu's items. Its fields live in
// the engine context (GameSettings::get()).
class GameSettings {
public:
    static GameSettingsState& get();

    // Parses the definition text into `xml`; malformed text leaves an empty document and a line
    // on the error output naming the definition file and the reason.
    static void parseDefinition(const std::string& text);

    // Builds the engine from the definition (first: the preloader phase) or refreshes it.
    static void initiate(bool first);
    static void initiateVariables();
    // Makes sure system variable 11 exists.
    static void legacyUpdate();
    // Sets up every item and decodes every content node not decoded yet, nodes made during the
    // pass included.
    static void deciferAll();
    // Makes the startup menu current if no menu is, then menuChange.
    static void run();
    static void menuChange();
    // Shows the menu in the main display, or inside the container when one is given.
    static void showMenu(Menu* menu, rt::DisplayObjectContainer* container = nullptr);
    // The per-frame pass over the current menu's items.
    static void tick();
    static void trackError(const std::string& text);
    // Raises an engine event through the script side.
    static void raise(const std::string& name, VariableBase* thing);
};

}  // namespace lumora
