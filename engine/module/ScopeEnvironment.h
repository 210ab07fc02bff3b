#pragma once
#include <memory>

#include "engine/ModuleEnvironment.h"

namespace rt {
class ModuleScope;
}

namespace lumora {

// The game module's files, progress and classes, from the runtime's load of it.
class ScopeEnvironment : public ModuleEnvironment {
public:
    explicit ScopeEnvironment(rt::ModuleScope& scope) : scope_(scope) {}

    std::shared_ptr<const rt::Bytes> file(const std::string& path) const override;
    bool has(const std::string& path) const override;
    // Reads from the module's archive at each call, holding the archive (not the bytes).
    FileReader reader(const std::string& path) const override;
    double bytesLoaded() const override;
    double bytesTotal() const override;
    std::string loaderURL() const override;
    std::shared_ptr<rt::DisplayObject> createInstance(const std::string& className) override;

private:
    rt::ModuleScope& scope_;  // lives as long as the load, which outlives the engine
};

}  // namespace lumora
