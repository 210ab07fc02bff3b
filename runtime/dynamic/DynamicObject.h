#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/dynamic/Object.h"

namespace rt {

// A plain object whose fields come into being when written: the shape of stored data and of
// the small records passed between modules. Keys keep the order in which they were first set.
class DynamicObject : public Object {
public:
    bool hasMember(const std::string& name) const override;
    Value get(const std::string& name) const override;
    bool set(const std::string& name, const Value& value) override;
    // Calls a field holding a function; a missing field gives undefined, any other field
    // raises NotAFunction.
    Value call(const std::string& name, const ValueList& args) override;

    bool remove(const std::string& name);
    void clear();
    const std::vector<std::string>& keys() const { return order_; }
    size_t size() const { return order_.size(); }

    // Field-by-field equality, nested objects compared the same way.
    bool sameContent(const DynamicObject& other) const;

private:
    std::unordered_map<std::string, Value> fields_;
    std::vector<std::string> order_;
};

}  // namespace rt
