#pragma once
#include <functional>
#include <memory>
#include <string>

#include "runtime/dynamic/MemberTable.h"

namespace rt {

class EventDispatcher;

// What constructing a class gives: its members by name and, for display classes, the display
// object itself. Either may be empty; a display class often gives both, pointing into the
// same instance.
struct Instance {
    std::shared_ptr<Object> object;
    std::shared_ptr<EventDispatcher> display;
    explicit operator bool() const { return object || display; }
};

// A class reached by its full name ("com.example.Game"): its static fields and functions are
// its members by name, and construct() makes a new instance.
class ClassObject : public MemberTable {
public:
    using Factory = std::function<Instance(const ValueList& args)>;

    explicit ClassObject(std::string fullName, Factory factory = {});

    const std::string& fullName() const { return fullName_; }
    // The name after the last dot.
    std::string shortName() const;
    bool constructible() const { return static_cast<bool>(factory_); }
    // A new instance; raises NotConstructible for a class without a constructor, and passes
    // on any failure of the constructor as a ScriptError.
    Instance construct(const ValueList& args = {}) const;

    // Ends the class when the code behind it is gone (its module was stopped): every static
    // member and the constructor are dropped, so holders of the class get "no member" and
    // NotConstructible answers instead of reaching code that no longer runs.
    void retire();
    bool retired() const { return retired_; }

private:
    std::string fullName_;
    Factory factory_;
    bool retired_ = false;
};

}  // namespace rt
