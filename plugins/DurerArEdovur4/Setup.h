#pragma once
#include <functional>
#include <map>
#include <pugixml.hpp>
#include <string>

#include "engine/pluginSystem/PlayerPluginInterfacerBase.h"

namespace lumora {
class FunctionBase;
}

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

    // Other parts of the plug-in (the scene maker, the special dolls) supply the bodies of their
    // functions and their item kinds here, before the after-preloader step. A function factory
    // gets the key, the editor label and the template of its row in the function table; a
    // function without a supplier decodes normally and reports false when run.
    using FunctionFactory =
        std::function<FunctionBase*(const std::string& key, const std::string& label, const std::string& englishCode)>;
    using ItemFactory = std::function<ItemBase*(pugi::xml_node element)>;
    // `operation` is the key without the plug-in's prefix ("sceneMakerMove").
    static void provideFunction(const std::string& operation, FunctionFactory factory);
    // `type` is the item element's type text, compared exactly.
    static void provideItemKind(const std::string& type, ItemFactory factory);

private:
    static std::map<std::string, FunctionFactory>& suppliedFunctions();
    static std::map<std::string, ItemFactory>& suppliedItemKinds();
};

}  // namespace lumora::dressup
