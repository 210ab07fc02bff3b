#pragma once
#include <string>

#include "engine/functions/FunctionBase.h"

namespace lumora::bridge {

class Setup;

// The bridge's two yes/no readings: the condition "is the more-games screen open" and the
// value "is the API loaded", which also writes "true" or "false" into the node it stands for.
class BridgeFlag : public FunctionBase {
public:
    enum class Flag { MoreGamesOpen, ApiLoaded };

    BridgeFlag(Setup& bridge, Flag flag, const std::string& key, std::string label);
    bool execute(VariableBase* node, const Arguments& arguments) override;

private:
    Setup& bridge_;
    Flag flag_;
};

}  // namespace lumora::bridge
