/*
 * The table maps each name to one Member, and its Kind decides how get, set and call treat it. The
 * four listing methods all go through add, which also records the order, and return the table so
 * that calls can be chained. Functions are run by callNative, which settles how their errors look
 * to the caller.
 */
#include "runtime/dynamic/MemberTable.h"

#include "runtime/dynamic/ErrorIds.h"

namespace rt {

Value callNative(const std::string& name, const NativeFunction& fn, const ValueList& args) {
    // An empty function counts as a call without a result.
    if (!fn) return Value();
    try {
        return fn(args);
    } catch (const ScriptError&) {
        // Rethrown as it is, so its own message and id reach the caller.
        throw;
    } catch (const std::exception& e) {
        // A member "load" failing with "disk full" gives "load: disk full".
        throw ScriptError(name + ": " + e.what(), ErrorId::NativeFailure);
    }
}

MemberTable& MemberTable::add(const std::string& name, Member member) {
    // Listing a name again replaces the whole member, kind included, but keeps its place in the
    // order.
    auto [it, inserted] = members_.insert_or_assign(name, std::move(member));
    (void)it;
    if (inserted) order_.push_back(name);
    return *this;
}

MemberTable& MemberTable::field(const std::string& name, Value initial) {
    return add(name, Member{Kind::Field, std::move(initial), {}, {}});
}

MemberTable& MemberTable::constant(const std::string& name, Value value) {
    return add(name, Member{Kind::Constant, std::move(value), {}, {}});
}

MemberTable& MemberTable::property(const std::string& name, Getter get, Setter set) {
    return add(name, Member{Kind::Property, Value(), std::move(get), std::move(set)});
}

MemberTable& MemberTable::method(const std::string& name, NativeFunction fn) {
    // The function value is made once here, so repeated gets share it and compare equal.
    return add(name, Member{Kind::Method, Value::function(name, std::move(fn)), {}, {}});
}

void MemberTable::removeAllMembers() {
    members_.clear();
    order_.clear();
}

bool MemberTable::hasMember(const std::string& name) const { return members_.count(name) != 0; }

Value MemberTable::get(const std::string& name) const {
    auto it = members_.find(name);
    if (it == members_.end()) return Value();
    const Member& m = it->second;
    if (m.kind == Kind::Property) return m.getter ? m.getter() : Value();
    return m.value;
}

bool MemberTable::set(const std::string& name, const Value& value) {
    auto it = members_.find(name);
    if (it == members_.end()) return false;
    Member& m = it->second;
    switch (m.kind) {
        case Kind::Field: m.value = value; return true;
        // The setter may refuse the value, and its false is passed on.
        case Kind::Property: return m.setter ? m.setter(value) : false;
        default: return false;
    }
}

Value MemberTable::call(const std::string& name, const ValueList& args) {
    auto it = members_.find(name);
    if (it == members_.end()) return Value();
    // For a property, the function its getter returns is what gets called. The copy keeps that
    // function alive should the call drop the members.
    Value target = it->second.kind == Kind::Property ? get(name) : it->second.value;
    auto fn = target.functionValue();
    if (!fn) throw ScriptError(name + " is not a function", ErrorId::NotAFunction);
    return callNative(name, fn->fn, args);
}

}  // namespace rt
