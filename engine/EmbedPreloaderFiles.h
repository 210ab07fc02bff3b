#pragma once

namespace lumora {

class ModuleEnvironment;

// What the preloader needs: its two fonts, its two pictures, and the bridge plug-in.
class EmbedPreloaderFiles {
public:
    explicit EmbedPreloaderFiles(const ModuleEnvironment& module);
};

}  // namespace lumora
