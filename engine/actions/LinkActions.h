#pragma once
#include <string>

#include "engine/functions/TableFunction.h"

namespace lumora {

// "doNothig": nothing, result true.
class DoNothing : public TableFunction {
public:
    using TableFunction::TableFunction;
    bool execute(VariableBase* node, const Arguments& arguments) override;
};

// "gotoURL": the link text of slot 0, unchanged, goes to the platform's link opener.
class GotoURL : public TableFunction {
public:
    using TableFunction::TableFunction;
    bool execute(VariableBase* node, const Arguments& arguments) override;
};

// "gotoURLOtherDevices": opens https://<host>/api/otherDevices?id=<game id> when the host is set.
class GotoURLOtherDevices : public TableFunction {
public:
    using TableFunction::TableFunction;
    bool execute(VariableBase* node, const Arguments& arguments) override;
    // The page's address, or "" when the host is empty or not a plain host name.
    static std::string pageAddress(const std::string& host, int32_t gameId);
};

}  // namespace lumora
