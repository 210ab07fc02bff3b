/*
 * Keeps classes by full name in a chain of domains and resolves names from the root downwards.
 * Defining and creating both go through getDefinition(), so they follow the same parent-first
 * order. Code running inside a module scope gets that scope's domain as the current one, other
 * code the shared root.
 */
#include "runtime/modules/ApplicationDomain.h"

#include "runtime/core/Trace.h"
#include "runtime/modules/ModuleScope.h"

namespace rt {

const std::shared_ptr<ApplicationDomain>& ApplicationDomain::system() {
    static const std::shared_ptr<ApplicationDomain> root = std::make_shared<ApplicationDomain>();
    return root;
}

std::shared_ptr<ApplicationDomain> ApplicationDomain::fresh() { return std::make_shared<ApplicationDomain>(system()); }

std::shared_ptr<ApplicationDomain> ApplicationDomain::currentDomain() {
    auto scope = ModuleScope::current();
    return scope ? scope->domain() : system();
}

bool ApplicationDomain::define(std::shared_ptr<ClassObject> cls) {
    if (!cls) return false;
    if (getDefinition(cls->fullName())) {
        Trace::debug("class " + cls->fullName() + " is already defined; the first definition stays");
        return false;
    }
    // std::move is only a cast here; the name is read from cls before the assignment empties it.
    classes_[cls->fullName()] = std::move(cls);
    return true;
}

std::shared_ptr<ClassObject> ApplicationDomain::getDefinition(const std::string& fullName) const {
    // The recursion reaches the root first, so this domain's own map is read only when no ancestor
    // has the name.
    if (parent_)
        if (auto c = parent_->getDefinition(fullName)) return c;
    auto it = classes_.find(fullName);
    return it == classes_.end() ? nullptr : it->second;
}

Instance ApplicationDomain::createInstance(const std::string& fullName, const ValueList& args) const {
    auto cls = getDefinition(fullName);
    return cls ? cls->construct(args) : Instance{};
}

std::shared_ptr<ClassObject> ApplicationDomain::getOwnDefinition(const std::string& fullName) const {
    auto it = classes_.find(fullName);
    return it == classes_.end() ? nullptr : it->second;
}

std::vector<std::string> ApplicationDomain::definitionNames() const {
    std::vector<std::string> out;
    // The map yields names in sorted order, which Loader::install relies on for its binary search.
    for (const auto& [name, cls] : classes_) out.push_back(name);
    return out;
}

}  // namespace rt
