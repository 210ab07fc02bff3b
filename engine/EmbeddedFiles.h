#pragma once
#include <string>

namespace lumora {

class ModuleEnvironment;

// Moves packaged files of the game module into the library under their paths: pictures decoded,
// everything else as bytes. A missing or undecodable file is reported and left out; the game
// goes on without it.
class EmbeddedFiles {
public:
    static bool storePicture(const ModuleEnvironment& module, const std::string& path);
    static bool storeBytes(const ModuleEnvironment& module, const std::string& path);
    // Registers the font file found for the family ("assets/fonts/<family>.ttf" or ".otf") as
    // an embedded font.
    static bool registerFont(const ModuleEnvironment& module, const std::string& family);
};

// What the preloader needs: its two fonts, its two pictures, and the bridge plug-in.
class EmbedPreloaderFiles {
public:
    explicit EmbedPreloaderFiles(const ModuleEnvironment& module);
};

// The rest of the game's files, with the screenshot, audio and dress-up plug-ins, each made
// after the files it reads.
class EmbedGameFiles {
public:
    explicit EmbedGameFiles(const ModuleEnvironment& module);
};

}  // namespace lumora
