/*
 * Fills the library from the module in groups, asking the engine hooks for a plug-in after each
 * group. The order is the contract: a plug-in may read its files while it is being constructed, so
 * a file moved below its createPlugin call would come too late. The results of storing are mostly
 * ignored, so a missing file leaves a gap and the sequence goes on.
 */
#include "engine/EmbedGameFiles.h"

#include <string>

#include "engine/EngineContext.h"
#include "engine/EmbeddedFiles.h"
#include "engine/Library.h"

namespace lumora {

namespace {
// The doll pictures, folder by folder in the order they are stored.
void storeDollPictures(const ModuleEnvironment& module) {
    auto store = [&](const std::string& folder, const std::string& name) {
        EmbeddedFiles::storePicture(module, "assets/maindoll/" + folder + "/" + name);
    };
    // The number in a file name is an offset plus k, so each folder's offset must match its files:
    // face 7 is "Layer52_face 7.png" and face 1 is "Layer46_face 1.png".
    auto layer = [](int n, const std::string& middle, int k, const char* ext) {
        return "Layer" + std::to_string(n) + "_" + middle + " " + std::to_string(k) + ext;
    };
    for (int k = 7; k >= 1; --k) store("FACE", layer(45 + k, "face", k, ".png"));
    for (int k = 7; k >= 1; --k) store("HAIR", layer(36 + k, "hair", k, ".png"));
    store("BOTTOM", "Layer20_bot 2 TOP.png");
    for (int k = 7; k >= 1; --k) store("TOP", layer(27 + k, "top", k, ".png"));
    // 2 is left out because that picture has an irregular name and was stored above, ahead of the
    // tops; the loop would ask for "Layer20_bot 2.png".
    for (int k : {7, 6, 5, 4, 3, 1}) store("BOTTOM", layer(18 + k, "bot", k, ".png"));
    for (int k = 7; k >= 1; --k) store("SHOES", layer(9 + k, "shoes", k, ".png"));
    store("BODY", "Layer7_body.png");
    // Here k rises while the layer number falls, from "Layer4_Agrupar 1.jpg" to "Layer1_Agrupar
    // 4.jpg".
    for (int k = 1; k <= 4; ++k) store("BACKGROUNDS", layer(5 - k, "Agrupar", k, ".jpg"));
}
}  // namespace

EmbedGameFiles::EmbedGameFiles(const ModuleEnvironment& module) {
    EngineHooks& hooks = EngineContext::current().hooks();
    for (const char* path : {"assets/images/logo.png", "assets/images/quit.png", "assets/images/startgame.png",
                             "assets/images/moregames.png", "assets/images/music_on.png",
                             "assets/images/music_off.png"})
        EmbeddedFiles::storePicture(module, path);
    // The re-load is requested only once the bytes are in the library; a missing file skips it.
    if (EmbeddedFiles::storeBytes(module, "assets/swfs/buttons.swf")) Library::reloadAsSWF("assets/swfs/buttons.swf");
    for (const char* path : {"assets/images/save_progress.png", "assets/images/back.png", "assets/images/save_ok.png",
                             "assets/images/save_error.png"})
        EmbeddedFiles::storePicture(module, path);
    hooks.createPlugin(EngineHooks::Plugin::ScreenShot);

    EmbeddedFiles::storeBytes(module, "plugins/sorrelbyAudioManager/plugin-data.xml");
    EmbeddedFiles::storeBytes(module, "plugins/sorrelbyAudioManager/music.mp3");
    hooks.createPlugin(EngineHooks::Plugin::AudioManager);

    EmbeddedFiles::storeBytes(module, "plugins/sorrelbyDurerArEdovur4/plugin-data.xml");
    storeDollPictures(module);
    hooks.createPlugin(EngineHooks::Plugin::DressUp);
}

}  // namespace lumora
