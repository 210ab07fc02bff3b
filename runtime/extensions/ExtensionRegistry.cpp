/*
 * Maps extension ids to factories and runs the matching one when a context is opened. Installing
 * an empty factory removes the entry, so an id that counts as installed has a factory that can be
 * called.
 */
#include "runtime/extensions/ExtensionRegistry.h"

namespace rt {

ExtensionRegistry& ExtensionRegistry::instance() {
    static ExtensionRegistry registry;
    return registry;
}

void ExtensionRegistry::install(const std::string& extensionId, ExtensionFactory factory) {
    if (factory)
        factories_[extensionId] = std::move(factory);
    else
        factories_.erase(extensionId);
}

void ExtensionRegistry::uninstall(const std::string& extensionId) { factories_.erase(extensionId); }

bool ExtensionRegistry::installed(const std::string& extensionId) const { return factories_.count(extensionId) != 0; }

void ExtensionRegistry::clear() { factories_.clear(); }

std::shared_ptr<NativeContext> ExtensionRegistry::open(const std::string& extensionId, const std::string& contextType,
                                                       std::shared_ptr<StatusSink> status) const {
    auto it = factories_.find(extensionId);
    if (it == factories_.end()) return nullptr;
    // Copied: a factory may install or uninstall extensions while it runs.
    ExtensionFactory factory = it->second;
    // A factory that refuses the type gives null, which the caller cannot tell from an extension
    // that is not installed.
    return factory(contextType, std::move(status));
}

}  // namespace rt
