#pragma once
#include <map>
#include <memory>
#include <vector>

#include "engine/ClipAccess.h"
#include "engine/ClipFileLoader.h"
#include "engine/EngineHooks.h"
#include "engine/GameSettingsState.h"
#include "engine/LibraryState.h"

namespace lumora {

class CustomVariable;
class LumoraPlayer;
class ItemBase;
class Menu;
class SystemVariable;
class VariableBase;

// All state of one loaded game module: the node arena and every registry the engine's static
// facades (Variables, SystemVariables, CustomVariables, Menus, Items, MenuItems, GameSettings,
// Library) read. Nodes live as long as the context; references between them are plain pointers.
// Tests and hosts start a fresh engine with reset().
class EngineContext {
public:
    EngineContext();
    ~EngineContext();
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

    // The context in use; one is made on first use.
    static EngineContext& current();
    // Drops the context in use, with every node, menu, item and asset; the next use starts fresh.
    static void reset();
    // Takes the context in use out, for a caller that must keep it alive a little longer (a
    // module stopped from inside its own code); the next use starts fresh.
    static std::unique_ptr<EngineContext> detach();
    // The context in use, or none when no engine has started; makes none.
    static EngineContext* peek();

    EngineHooks& hooks() { return *hooks_; }
    void setHooks(std::unique_ptr<EngineHooks> hooks);

    // Every node in creation order (appended when its construction begins) and their owners.
    std::vector<VariableBase*> variables;
    std::vector<std::unique_ptr<VariableBase>> arena;

    // Id tables are maps: the answers of a table grown to id + 1, without allocating for ids
    // such as 2000000000 that a definition may name.
    std::map<int, SystemVariable*> systemVariables;
    std::vector<SystemVariable*> systemVariablesInOrder;
    std::map<int, CustomVariable*> customVariables;
    std::vector<CustomVariable*> customVariablesInOrder;

    std::map<int, Menu*> menus;
    std::map<int, ItemBase*> items;
    std::vector<ItemBase*> menuItemsInOrder;

    GameSettingsState settings;
    LumoraPlayer* lumoraPlayer = nullptr;
    LibraryState library;
    // How clip files held as bytes become display objects (the runtime's clip reader unless
    // replaced; none leaves them as bytes), and how clips are recognised and copied.
    std::unique_ptr<ClipFileLoader> clipLoader;
    std::unique_ptr<ClipAccess> clips;

private:
    std::unique_ptr<EngineHooks> hooks_;
};

}  // namespace lumora
