#pragma once
#include <pugixml.hpp>
#include <string>

#include "engine/pluginSystem/PlayerPluginInterfacerBase.h"

namespace lumora::dressup {

// The dress-up plug-in: its 18 actions and one value, built afresh at every after-preloader step,
// its argument presets and its item kinds (main doll display, doll copy, single-click square,
// menu button).
class Setup : public PlayerPluginInterfacerBase {
public:
    static constexpr const char* kLabel = "sorrelbyDurerArEdovur4";
    static constexpr const char* kDataFile = "plugins/sorrelbyDurerArEdovur4/plugin-data.xml";

    Setup();

    void afterPreloader() override;
    void loadVariablesIntoSystem() override;
    ItemBase* loadItem(pugi::xml_node element) override;

    // Makes the engine's start-up construct this plug-in when it creates the dress-up plug-in.
    static void install();
};

}  // namespace lumora::dressup
