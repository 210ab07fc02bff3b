#pragma once
#include <pugixml.hpp>
#include <string>

namespace lumora {

// What the script side reads of the engine's settings: the error sink, the content form in force
// and the game definition.
class ScriptEnvironment {
public:
    // Hands the text to the engine's error hook; dropped while none is set.
    static void trackError(const std::string& text);
    // Whether trigger content is written as child elements instead of complex codes.
    static bool useNewTriggers();
    // The definition's triggers element (empty when there is none).
    static pugi::xml_node triggersElement();
};

}  // namespace lumora
