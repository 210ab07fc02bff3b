/*
 * Answers the engine's questions about its module by asking the runtime scope at the time of each
 * call. A missing archive or missing loader info gives null, false or 0 instead of failing.
 */
#include "engine/module/ScopeEnvironment.h"

#include "runtime/display/DisplayObject.h"
#include "runtime/modules/ApplicationDomain.h"
#include "runtime/modules/LoaderInfo.h"
#include "runtime/modules/ModuleArchive.h"
#include "runtime/modules/ModuleScope.h"

namespace lumora {

std::shared_ptr<const rt::Bytes> ScopeEnvironment::file(const std::string& path) const {
    return scope_.archive() ? scope_.archive()->file(path) : nullptr;
}

bool ScopeEnvironment::has(const std::string& path) const { return scope_.archive() && scope_.archive()->has(path); }

ModuleEnvironment::FileReader ScopeEnvironment::reader(const std::string& path) const {
    // The closure holds the archive pointer and a copy of the path, not this object, so it can
    // still be called after the environment is gone.
    std::shared_ptr<const rt::ModuleArchive> archive = scope_.archive();
    return [archive, path]() -> std::shared_ptr<const rt::Bytes> { return archive ? archive->file(path) : nullptr; };
}

double ScopeEnvironment::bytesLoaded() const {
    auto info = scope_.loaderInfo();
    return info ? info->bytesLoaded() : 0;
}

double ScopeEnvironment::bytesTotal() const {
    auto info = scope_.loaderInfo();
    return info ? info->bytesTotal() : 0;
}

std::string ScopeEnvironment::loaderURL() const {
    auto info = scope_.loaderInfo();
    if (!info) return scope_.url();
    // The loader's URL comes first, then the module's own URL when that is empty; without loader
    // info, the scope's URL is used above.
    return info->loaderURL().empty() ? info->url() : info->loaderURL();
}

std::shared_ptr<rt::DisplayObject> ScopeEnvironment::createInstance(const std::string& className) {
    rt::Instance made = scope_.domain()->createInstance(className);
    // The cast gives null when the created instance has no display object, so callers must check
    // the result.
    return std::dynamic_pointer_cast<rt::DisplayObject>(made.display);
}

}  // namespace lumora
