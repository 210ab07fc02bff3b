#pragma once
#include "engine/pluginSystem/PlayerPluginInterfacerBase.h"

namespace lumora::screenshot {

// The screenshot plug-in. It has no data file of its own and declares nothing but one action,
// filed under the dress-up plug-in's prefix; every after-preloader step files a new one.
class Setup : public PlayerPluginInterfacerBase {
public:
    static constexpr const char* kLabel = "sorrelbyScreenShot";
    static constexpr const char* kActionKey = "sorrelbyDurerArEdovur4-screenShot";

    Setup();
    void afterPreloader() override;

    // Makes the engine's start-up construct this plug-in when it creates the screenshot plug-in.
    static void install();
};

}  // namespace lumora::screenshot
