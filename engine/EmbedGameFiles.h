#pragma once

namespace lumora {

class ModuleEnvironment;

// The rest of the game's files, with the screenshot, audio and dress-up plug-ins, each made
// after the files it reads.
class EmbedGameFiles {
public:
    explicit EmbedGameFiles(const ModuleEnvironment& module);
};

}  // namespace lumora
