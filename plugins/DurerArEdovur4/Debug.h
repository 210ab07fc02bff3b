#pragma once
#include <functional>

#include "runtime/dynamic/Value.h"

namespace lumora::dressup {

// Diagnostic hooks of the dress-up plug-in. Nothing sets them by default, so diagnostics reach
// neither the player nor a log unless a host or a test installs a hook.
class Debug {
public:
    using Hook = std::function<void(const rt::Value&)>;

    static Hook& doActionWithMessage();
    static Hook& doActionWithVariableTransfer();

    static void trace(const rt::Value& value);
    static void transfer(const rt::Value& value);
};

}  // namespace lumora::dressup
