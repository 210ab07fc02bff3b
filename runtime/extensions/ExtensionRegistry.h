#pragma once
#include <map>
#include <string>

#include "runtime/extensions/NativeContext.h"

namespace rt {

// The native extensions present in this build, by extension id. The desktop build installs
// none of the vendor extensions, so their contexts are absent and their fronts fall back.
class ExtensionRegistry {
public:
    // The application's registry.
    static ExtensionRegistry& instance();

    // Installs (or replaces) the extension with this id.
    void install(const std::string& extensionId, ExtensionFactory factory);
    void uninstall(const std::string& extensionId);
    bool installed(const std::string& extensionId) const;
    void clear();

    // The native side of a new context; none when the extension is not installed or refuses
    // the context type.
    std::shared_ptr<NativeContext> open(const std::string& extensionId, const std::string& contextType,
                                        std::shared_ptr<StatusSink> status) const;

private:
    std::map<std::string, ExtensionFactory> factories_;
};

}  // namespace rt
