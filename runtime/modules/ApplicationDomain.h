#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/dynamic/ClassObject.h"

namespace rt {

// A namespace of class definitions by full name, with a parent. A look-up asks the parent
// chain first and this domain last, so a module can never replace a class that its parent
// already has; a name found nowhere gives none. Each module load normally gets a fresh domain
// whose parent is the system's, so the module's classes neither see nor clash with the
// loader's; a loader can also load into its own current domain.
class ApplicationDomain {
public:
    explicit ApplicationDomain(std::shared_ptr<ApplicationDomain> parent = nullptr) : parent_(std::move(parent)) {}

    // The system's domain, the root of every chain.
    static const std::shared_ptr<ApplicationDomain>& system();
    // A new empty domain whose parent is the system's.
    static std::shared_ptr<ApplicationDomain> fresh();
    // The domain of the module whose code is running now (see ModuleScope), else the system's.
    static std::shared_ptr<ApplicationDomain> currentDomain();

    const std::shared_ptr<ApplicationDomain>& parent() const { return parent_; }

    // Adds a class under its full name. A name already defined in this domain or its parents
    // is kept as it is and false is returned.
    bool define(std::shared_ptr<ClassObject> cls);
    // The class of that full name, or null when neither this domain nor a parent has it.
    std::shared_ptr<ClassObject> getDefinition(const std::string& fullName) const;
    bool hasDefinition(const std::string& fullName) const { return getDefinition(fullName) != nullptr; }
    // The class of that name defined in this domain itself, parents not asked.
    std::shared_ptr<ClassObject> getOwnDefinition(const std::string& fullName) const;
    // The names defined in this domain itself, sorted.
    std::vector<std::string> definitionNames() const;
    // A new instance of the class of that name; an empty Instance when there is no such class.
    // Failures of the constructor raise ScriptError as ClassObject::construct does.
    Instance createInstance(const std::string& fullName, const ValueList& args = {}) const;
    // Takes a class of this domain itself out; false when it has none of that name.
    bool remove(const std::string& fullName) { return classes_.erase(fullName) != 0; }
    // Drops this domain's own classes (the parents are untouched).
    void clear() { classes_.clear(); }

private:
    std::shared_ptr<ApplicationDomain> parent_;
    std::map<std::string, std::shared_ptr<ClassObject>> classes_;
};

}  // namespace rt
