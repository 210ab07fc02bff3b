/*
 * Each call looks a file up in the module and passes it on to the library or the font registry,
 * answering false after a trace or error report when that fails. Pictures are handed over as a
 * reader, the rest as bytes already read.
 */
#include "engine/EmbeddedFiles.h"

#include "engine/EngineContext.h"
#include "engine/Library.h"
#include "engine/ModuleEnvironment.h"
#include "runtime/core/Trace.h"
#include "runtime/text/FontRegistry.h"

namespace lumora {

bool EmbeddedFiles::storePicture(const ModuleEnvironment& module, const std::string& path) {
    if (!module.has(path)) {
        rt::Trace::trace("Game files: " + path + " is not in the module");
        return false;
    }
    Library::setEncodedPicture(path, module.reader(path));
    return true;
}

bool EmbeddedFiles::storeBytes(const ModuleEnvironment& module, const std::string& path) {
    auto bytes = module.file(path);
    if (!bytes) {
        rt::Trace::trace("Game files: " + path + " is not in the module");
        return false;
    }
    Library::setByteArray(path, bytes);
    return true;
}

bool EmbeddedFiles::registerFont(const ModuleEnvironment& module, const std::string& family) {
    for (const char* ext : {".ttf", ".otf"}) {
        auto bytes = module.file("assets/fonts/" + family + ext);
        // The order of the extensions decides: a .ttf hides an .otf of the same family.
        if (!bytes) continue;
        std::string error = rt::FontRegistry::shared().registerEmbedded(family, *bytes);
        if (error.empty()) return true;
        rt::Trace::error("Game files: font " + family + ": " + error);
        // A font that is found but refused ends the search, so no .otf is tried after a bad .ttf.
        return false;
    }
    rt::Trace::trace("Game files: no font file for " + family + " in the module");
    return false;
}

}  // namespace lumora
