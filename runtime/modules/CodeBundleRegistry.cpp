/*
 * Keeps one process-wide table from bundle name to installer function, which the loader consults
 * when a module names its bundle.
 */
#include "runtime/modules/CodeBundleRegistry.h"

#include <map>

namespace rt {

namespace {
// The table is built on the first call, so it exists whenever a bundle is added.
std::map<std::string, CodeBundleRegistry::Installer>& bundles() {
    static std::map<std::string, CodeBundleRegistry::Installer> b;
    return b;
}
}  // namespace

void CodeBundleRegistry::add(const std::string& name, Installer installer) { bundles()[name] = std::move(installer); }
void CodeBundleRegistry::remove(const std::string& name) { bundles().erase(name); }
bool CodeBundleRegistry::has(const std::string& name) { return bundles().count(name) != 0; }

// Returns a copy, so an installer already fetched survives its removal or replacement in the
// table.
CodeBundleRegistry::Installer CodeBundleRegistry::find(const std::string& name) {
    auto it = bundles().find(name);
    return it == bundles().end() ? Installer() : it->second;
}

std::vector<std::string> CodeBundleRegistry::names() {
    std::vector<std::string> out;
    for (const auto& [n, i] : bundles()) out.push_back(n);
    return out;
}

}  // namespace rt
