#pragma once
#include <functional>
#include <memory>
#include <string>

#include "runtime/dynamic/Value.h"

namespace rt {

// Lets the native side of an extension raise status events on the context it serves. Events
// are delivered on the event loop; after the context is gone or disposed they are dropped.
// Raised from the loop's thread.
class StatusSink {
public:
    virtual ~StatusSink() = default;
    virtual void raise(const std::string& code, const std::string& level) = 0;
};

// The native side of one extension context: named calls with plain values.
class NativeContext {
public:
    virtual ~NativeContext() = default;
    // Gives the call's result (undefined for none); throws ScriptError when the call fails.
    virtual Value call(const std::string& name, const ValueList& args) = 0;
    // The context was disposed: no further calls follow.
    virtual void dispose() {}
};

// Makes the native side of a context of the given type; none when the extension offers no
// such context. `status` stays valid as long as the context it serves.
using ExtensionFactory =
    std::function<std::shared_ptr<NativeContext>(const std::string& contextType, std::shared_ptr<StatusSink> status)>;

}  // namespace rt
