/*
 * Turns a module's clip document into a class the host can construct. Registration hands install()
 * to the bundle registry; install() reads the document and its pictures once, then defines the
 * module's root class in the scope's domain. Constructions share that one parsed file, and each
 * asks it for a new instance of the root symbol.
 */
#include "runtime/clips/ClipBundle.h"

#include <memory>
#include <string>

#include "runtime/clips/ClipFile.h"
#include "runtime/core/Trace.h"
#include "runtime/dynamic/ClassObject.h"
#include "runtime/dynamic/MemberTable.h"
#include "runtime/graphics/BitmapData.h"
#include "runtime/graphics/ImageCodec.h"
#include "runtime/modules/ApplicationDomain.h"
#include "runtime/modules/CodeBundleRegistry.h"
#include "runtime/modules/ModuleArchive.h"
#include "runtime/modules/ModuleScope.h"

namespace rt {
namespace {

// The module's clip document with its pictures, or a thrown ScriptError naming the fault. The
// fault also goes to the error output: a broken designer file is something the user must hear of.
std::shared_ptr<ClipFile> readDocument(const std::shared_ptr<ModuleArchive>& archive, const std::string& url) {
    // Both ways to fail, no document and a refused one, leave file null and the reason in error,
    // so they are reported in one place below.
    std::string error;
    std::shared_ptr<ClipFile> file;
    if (std::optional<std::string> xml = archive->text(ClipBundle::kDocumentPath)) {
        // The archive is captured by reference, so this source must not be kept beyond the call.
        ClipFile::PictureSource pictures = [&archive](const std::string& path, std::string& why) -> std::shared_ptr<BitmapData> {
            std::shared_ptr<const Bytes> data = archive->file(path);
            if (!data) {
                why = "the module holds no " + path;
                return nullptr;
            }
            return decodeImage(data->data(), data->size(), &why);
        };
        file = ClipFile::fromDocument(*xml, pictures, &error);
    } else {
        error = std::string("the module holds no ") + ClipBundle::kDocumentPath;
    }
    if (!file) {
        const std::string message = "The display module \"" + url + "\" cannot be shown: " + error;
        Trace::error(message);
        throw ScriptError(message);
    }
    return file;
}

}  // namespace

void ClipBundle::registerBundle() { CodeBundleRegistry::add(kBundleName, install); }

// Reading comes first: a refused document throws before the class is defined, so the domain gets
// no class that cannot be built.
void ClipBundle::install(ModuleScope& scope) {
    std::shared_ptr<const ClipFile> file = readDocument(scope.archive(), scope.url());
    // The closure's own pointer keeps the parsed file alive after install() returns. Constructor
    // arguments are ignored.
    scope.domain()->define(std::make_shared<ClassObject>(scope.archive()->manifest().rootClass, [file](const ValueList&) {
        return Instance{std::make_shared<MemberTable>(), file->instantiate(file->rootSymbolName())};
    }));
}

}  // namespace rt
