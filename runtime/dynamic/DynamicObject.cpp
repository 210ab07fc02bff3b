/*
 * Fields live in a hash map for look-up by name, while a second list keeps the order of first
 * writing. The two always hold the same keys, so a change to one must be matched in the other.
 * Calls go through callNative, and content comparison walks nested objects and lists.
 */
#include "runtime/dynamic/DynamicObject.h"

#include <algorithm>

#include "runtime/dynamic/ErrorIds.h"
#include "runtime/dynamic/MemberTable.h"

namespace rt {

bool DynamicObject::hasMember(const std::string& name) const { return fields_.count(name) != 0; }

Value DynamicObject::get(const std::string& name) const {
    auto it = fields_.find(name);
    return it == fields_.end() ? Value() : it->second;
}

bool DynamicObject::set(const std::string& name, const Value& value) {
    auto [it, inserted] = fields_.insert_or_assign(name, value);
    (void)it;
    // Rewriting keeps the place: setting a, b, then a again lists a, b. A removed key that is set
    // anew goes to the end.
    if (inserted) order_.push_back(name);
    return true;
}

Value DynamicObject::call(const std::string& name, const ValueList& args) {
    auto it = fields_.find(name);
    if (it == fields_.end()) return Value();
    // This shared pointer keeps the function alive even if the call overwrites or removes the
    // field.
    auto fn = it->second.functionValue();
    if (!fn) throw ScriptError(name + " is not a function", ErrorId::NotAFunction);
    return callNative(name, fn->fn, args);
}

bool DynamicObject::remove(const std::string& name) {
    if (!fields_.erase(name)) return false;
    order_.erase(std::find(order_.begin(), order_.end(), name));
    return true;
}

void DynamicObject::clear() {
    fields_.clear();
    order_.clear();
}

namespace {
// Declared ahead because lists and values compare each other recursively.
bool sameValue(const Value& a, const Value& b);

bool sameList(const ValueList& a, const ValueList& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!sameValue(a[i], b[i])) return false;
    return true;
}

bool sameValue(const Value& a, const Value& b) {
    auto oa = std::dynamic_pointer_cast<DynamicObject>(a.object());
    auto ob = std::dynamic_pointer_cast<DynamicObject>(b.object());
    if (oa && ob) return oa->sameContent(*ob);
    if (a.isList() && b.isList()) return sameList(*a.list(), *b.list());
    // The kind test is stricter than Value's own equality: integer 1 and real 1.0 differ here.
    return a.kind() == b.kind() && a == b;
}
}  // namespace

bool DynamicObject::sameContent(const DynamicObject& other) const {
    if (size() != other.size()) return false;
    // With equal sizes, finding each key in the other object proves the key sets match; key order
    // plays no part.
    for (const auto& [key, value] : fields_) {
        auto it = other.fields_.find(key);
        if (it == other.fields_.end() || !sameValue(value, it->second)) return false;
    }
    return true;
}

}  // namespace rt
