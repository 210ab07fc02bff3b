#pragma once
#include <memory>
#include <string>

#include "runtime/dynamic/Value.h"

namespace rt {

// Something whose members are reached by name. This is the only way the game module and
// its host reach each other: neither sees the other's types.
//   - get of a missing member gives undefined;
//   - set gives false when the member cannot be written;
//   - call of a missing member gives undefined; a member that fails throws ScriptError.
class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object() = default;
    virtual bool hasMember(const std::string& name) const = 0;
    virtual Value get(const std::string& name) const = 0;
    virtual bool set(const std::string& name, const Value& value) = 0;
    virtual Value call(const std::string& name, const ValueList& args) = 0;
};

}  // namespace rt
