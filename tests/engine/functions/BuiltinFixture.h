#pragma once
#include <string>
#include <vector>

#include "engine/GameSettings.h"
#include "engine/complexcodes/SimpleValue.h"
#include "engine/functions/Actions.h"
#include "engine/functions/Conditions.h"
#include "engine/functions/NodeText.h"
#include "engine/functions/ScriptEnvironment.h"
#include "engine/functions/Values.h"
#include "tests/engine/events/ScriptFixture.h"

namespace lumora::testing {

// Built-in functions called directly with literal arguments, or a whole definition booted and
// played through its triggers.
class BuiltinFixture : public ScriptFixture {
protected:
    using Arguments = FunctionBase::Arguments;

    // Both initiations and the first menu switch, with every trigger loaded.
    void boot(const std::string& definition) {
        GameSettings::parseDefinition(definition);
        GameSettings::initiate(true);
        GameSettings::initiate(false);
        GameSettings::run();
        EngineContext::current().hooks().loadTriggers(ScriptEnvironment::triggersElement(), false);
    }

    VariableBase* lit(const std::string& text) { return Variables::make<SimpleValue>(text); }
    VariableBase* absent() {
        VariableBase* node = lit("");
        NodeText::setAbsent(node);
        return node;
    }
    // A literal for each text; "<absent>" stands for an absent text, "<none>" for an empty slot.
    Arguments args(const std::vector<std::string>& texts) {
        Arguments list;
        for (const auto& t : texts) list.push_back(t == "<none>" ? nullptr : t == "<absent>" ? absent() : lit(t));
        return list;
    }

    static FunctionBase* action(const std::string& key) { return Actions::findActionFunction(key); }
    static FunctionBase* condition(const std::string& key) { return Conditions::findConditionFunction(key); }
    static FunctionBase* value(const std::string& key) { return Values::findValueFunction(key); }

    // Runs a value function for a fresh node holding "<unchanged>"; gives the node's text after,
    // "<absent>" when it became absent.
    std::string compute(const std::string& key, const Arguments& arguments, bool* result = nullptr) {
        VariableBase* node = lit("<unchanged>");
        bool r = value(key)->execute(node, arguments);
        if (result) *result = r;
        return NodeText::isAbsent(node) ? "<absent>" : node->currentValue;
    }
};

}  // namespace lumora::testing
