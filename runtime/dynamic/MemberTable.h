#pragma once
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/dynamic/Object.h"

namespace rt {

// An object whose members are exactly the ones listed in its table: stored fields,
// read-only constants, computed properties and methods. Nothing else is reachable by name,
// so a host that exposes a MemberTable exposes what it lists and no more.
//   - get of a method gives its function value (the same value every time);
//   - set of an unknown name, a constant, a method or a property without setter gives false;
//   - call of a field holding a function calls it; of any other field raises NotAFunction;
//   - a native member failing with anything but a ScriptError raises a ScriptError carrying
//     the message.
class MemberTable : public Object {
public:
    using Getter = std::function<Value()>;
    // Returns false when the value is refused.
    using Setter = std::function<bool(const Value&)>;

    MemberTable& field(const std::string& name, Value initial = Value());
    MemberTable& constant(const std::string& name, Value value);
    MemberTable& property(const std::string& name, Getter get, Setter set = {});
    MemberTable& method(const std::string& name, NativeFunction fn);

    bool hasMember(const std::string& name) const override;
    Value get(const std::string& name) const override;
    bool set(const std::string& name, const Value& value) override;
    Value call(const std::string& name, const ValueList& args) override;

    // Member names in the order they were first listed.
    const std::vector<std::string>& memberNames() const { return order_; }
    // Drops every member: afterwards the object answers like an empty table.
    void removeAllMembers();

private:
    enum class Kind { Field, Constant, Property, Method };
    struct Member {
        Kind kind;
        Value value;  // field and constant value; a method's function value
        Getter getter;
        Setter setter;
    };
    MemberTable& add(const std::string& name, Member member);

    std::unordered_map<std::string, Member> members_;
    std::vector<std::string> order_;
};

// Calls fn, turning any failure that is not a ScriptError into one, so that a failing native
// member always reaches its caller as a message and an id.
Value callNative(const std::string& name, const NativeFunction& fn, const ValueList& args);

}  // namespace rt
