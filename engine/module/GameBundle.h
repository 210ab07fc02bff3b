#pragma once

namespace lumora {

// The game module's code: the bundle "game" defines the root class "game" and the player class
// "LumoraPlayer". Each load starts a fresh engine; stopping the load ends it.
class GameBundle {
public:
    static constexpr const char* kBundleName = "game";
    static constexpr const char* kRootClass = "game";
    // Registers the bundle with the runtime (once at start-up of the application).
    static void registerBundle();
};

}  // namespace lumora
