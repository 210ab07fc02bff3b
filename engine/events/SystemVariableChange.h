#pragma once
#include "engine/events/ArgumentEventFunction.h"

namespace lumora {

// "systemVariableChange": a system (or custom) variable changed.
class SystemVariableChange : public ArgumentEventFunction {
public:
    SystemVariableChange();
};

}  // namespace lumora
