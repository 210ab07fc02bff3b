#pragma once
#include <string>

#include "engine/functions/FunctionBase.h"

namespace lumora::bridge {

class Setup;

// One of the bridge's plain actions: each forwards to one operation of the wrapper API.
// Operations that the wrapper can only answer after the handshake do nothing before it. An
// error of the API (the module has quit, the API was never created) ends only this action,
// which then gives false; the trigger run goes on.
class BridgeAction : public FunctionBase {
public:
    enum class Operation {
        ExitGame,
        MoreGames,
        MorePocketChangeGames,
        ShowShopScreen,
        ShowAd,
        HideAd,
        NextAd,
        OpenApp,
        GameStateChange,
        Show3rdPartyAd,
    };

    BridgeAction(Setup& bridge, Operation operation, const std::string& key, std::string label,
                 std::string englishCode = {});
    bool execute(VariableBase* node, const Arguments& arguments) override;

private:
    bool run(const Arguments& arguments);

    Setup& bridge_;
    Operation operation_;
    std::string key_;
};

}  // namespace lumora::bridge
