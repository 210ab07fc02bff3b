#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/functions/FunctionBase.h"
#include "engine/functions/ScriptContext.h"

namespace lumora {

// Every function object (built-in and plug-in) and the table of argument presets the editor
// offers for a slot.
class Functions {
public:
    // Constructs a function object, keeps it for the life of the module and lists it.
    template <class T, class... Args>
    static T* create(Args&&... args) {
        auto object = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = object.get();
        auto& context = ScriptContext::current();
        context.ownedFunctions.push_back(std::move(object));
        context.functions.push_back(raw);
        return raw;
    }

    static const std::vector<FunctionBase*>& functions();
    static std::map<std::string, PresetChoices>& presets();
    // Sets the five built-in presets, replacing earlier entries of those names.
    static void ParseVariablePresets();
};

}  // namespace lumora
