/*
 * Reads the bridge's state afresh at each call, so an answer follows the latest wrapper message.
 */
#include "plugins/QVGameAPIPlugin/BridgeFlag.h"

#include "engine/Convert.h"
#include "engine/functions/NodeText.h"
#include "engine/variables/VariableBase.h"
#include "plugins/QVGameAPIPlugin/Setup.h"

namespace lumora::bridge {

BridgeFlag::BridgeFlag(Setup& bridge, Flag flag, const std::string& key, std::string label)
    : bridge_(bridge), flag_(flag) {
    // One test decides both the builder type and the prefix below, which keeps the two in
    // agreement.
    const bool condition = flag == Flag::MoreGamesOpen;
    builderType = condition ? "CONDITION" : "VALUE";
    returnType = "BOOLEAN";
    builderLabel = std::move(label);
    complexFunctionPre = (condition ? "condition[" : "value[") + key;
}

bool BridgeFlag::execute(VariableBase* node, const Arguments&) {
    if (flag_ == Flag::MoreGamesOpen) return bridge_.moreGamesVisible();
    const bool ready = bridge_.apiReady();
    // The text goes to the variable the node resolves to; without a node only the boolean is
    // given.
    if (node) NodeText::set(node->getVariableBase(), Convert::toText(ready));
    return ready;
}

}  // namespace lumora::bridge
