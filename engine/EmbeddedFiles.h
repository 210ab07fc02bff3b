#pragma once
#include <string>

namespace lumora {

class ModuleEnvironment;

// Moves packaged files of the game module into the library under their paths: pictures as files
// read and decoded when first asked for (a damaged or undecodable one is reported then),
// everything else as bytes. A missing file is reported and left out; the game goes on without it.
class EmbeddedFiles {
public:
    static bool storePicture(const ModuleEnvironment& module, const std::string& path);
    static bool storeBytes(const ModuleEnvironment& module, const std::string& path);
    // Registers the font file found for the family ("assets/fonts/<family>.ttf" or ".otf") as
    // an embedded font.
    static bool registerFont(const ModuleEnvironment& module, const std::string& family);
};

}  // namespace lumora
