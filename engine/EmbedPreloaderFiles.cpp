/*
 * Fonts and pictures go in before the bridge plug-in is requested, and their results are ignored,
 * so a missing one does not stop the start-up.
 */
#include "engine/EmbedPreloaderFiles.h"

#include "engine/EngineContext.h"
#include "engine/EmbeddedFiles.h"

namespace lumora {

EmbedPreloaderFiles::EmbedPreloaderFiles(const ModuleEnvironment& module) {
    EmbeddedFiles::registerFont(module, "GreekHouse");
    EmbeddedFiles::registerFont(module, "Hobo");
    EmbeddedFiles::storePicture(module, "assets/images/background.jpg");
    EmbeddedFiles::storePicture(module, "assets/images/LOADING.png");
    EngineContext::current().hooks().createPlugin(EngineHooks::Plugin::Bridge);
}

}  // namespace lumora
