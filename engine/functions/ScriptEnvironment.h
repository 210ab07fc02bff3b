#pragma once
#include <memory>
#include <pugixml.hpp>
#include <string>

namespace rt {
class RandomSource;
}

namespace lumora {

// What the script side reads of the engine's settings and of the outside: the error sink, the
// content form in force, the game definition, the random source and the other-devices host.
class ScriptEnvironment {
public:
    // Hands the text to the engine's error hook; dropped while none is set.
    static void trackError(const std::string& text);
    // Whether trigger content is written as child elements instead of complex codes.
    static bool useNewTriggers();
    // The definition's triggers element (empty when there is none).
    static pugi::xml_node triggersElement();

    // The random source of the engine in use (a seeded default until one is set).
    static rt::RandomSource& random();
    static void setRandom(std::shared_ptr<rt::RandomSource> source);

    // The host of the engine maker's other-devices page: the build setting WOB_OTHER_DEVICES_HOST
    // (empty by default) unless one was set for this engine.
    static std::string otherDevicesHost();
    static void setOtherDevicesHost(std::string host);
};

}  // namespace lumora
