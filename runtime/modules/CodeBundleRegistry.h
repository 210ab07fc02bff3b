#pragma once
#include <functional>
#include <string>
#include <vector>

namespace rt {

class ModuleScope;

// The code bundles compiled into the application, by name. A module file names the bundle
// that provides its classes; loading the module runs the bundle's installer, which defines
// the classes in the load's domain (ModuleScope::domain()). Each load runs the installer
// again, so every load has classes of its own and class-wide state lives with its load.
// No code ever comes from a module file, so a module naming an unknown bundle cannot load.
//
// Bundles are registered by explicit calls at start-up (static registration objects in a
// static library are dropped by the linker when nothing else uses their file).
class CodeBundleRegistry {
public:
    using Installer = std::function<void(ModuleScope& scope)>;

    // Registers or replaces the bundle of that name.
    static void add(const std::string& name, Installer installer);
    static void remove(const std::string& name);
    static bool has(const std::string& name);
    // The installer, or an empty function when no bundle has that name.
    static Installer find(const std::string& name);
    static std::vector<std::string> names();
};

}  // namespace rt
