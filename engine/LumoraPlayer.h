#pragma once
#include <memory>

#include "runtime/display/Sprite.h"

namespace lumora {

class ModuleEnvironment;

// The player: made once the module is loaded, it fills the library with the game's files,
// makes the game plug-ins and runs the second initiation. Its constructor is its interface.
class LumoraPlayer : public rt::Sprite {
public:
    static constexpr const char* kClassName = "LumoraPlayer";

    explicit LumoraPlayer(const ModuleEnvironment& module);

    // The one player of the engine, or none before it is made.
    static LumoraPlayer* reference();
};

}  // namespace lumora
