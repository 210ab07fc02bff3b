/*
 * Registers the built-in conditions in the script context and finds condition functions by key.
 * The constructor turns the constant rows into function objects once per context, and the look-up
 * triggers that step itself when nothing has done so yet. The objects belong to the context's
 * owned list; the condition table only points to them.
 */
#include "engine/functions/Conditions.h"

#include "engine/conditions/Comparisons.h"
#include "engine/conditions/MenuConditions.h"
#include "engine/conditions/TruthConditions.h"
#include "engine/savedstate/StateActions.h"
#include "engine/functions/BuiltinEntry.h"
#include "engine/functions/Functions.h"
#include "engine/pluginSystem/PlayerPluginInterfacer.h"

namespace lumora {

namespace {

// An operator takes up a slot like an operand does: numberCompare has three groups, so its arity
// is 3, with the comparison in slot 1 between the two numbers.
const BuiltinEntry kConditions[] = {
    {"numberCompare", "Compare Numbers", "{0, null, variable, VARIABLEBASED, NUMBER} {1, null, ==, VARIABLEBASED, NUMBERCOMPARISON} {2, null, variable, VARIABLEBASED, NUMBER}", "BOOLEAN", &makeBuiltin<NumberCompare>},
    {"compareBooleans", "Compare Booleans", "{0, null, variable, VARIABLEBASED, BOOLEAN} {1, null, ==, VARIABLEBASED, BOOLEANCOMPARISON} {2, null, variable, VARIABLEBASED, BOOLEAN}", "BOOLEAN", &makeBuiltin<CompareBooleans>},
    {"not", "Not", "{0, null, variable, VARIABLEBASED, BOOLEAN} is false", "BOOLEAN", &makeBuiltin<Not>},
    {"is", "Is", "{0, null, variable, VARIABLEBASED, BOOLEAN} is true", "BOOLEAN", &makeBuiltin<Is>},
    {"isCurrentMenu", "Is Current Menu", "{0, null, pick menu, VARIABLEBASED, MENU} is the current menu", "BOOLEAN", &makeBuiltin<IsCurrentMenu>},
    {"isNotCurrentMenu", "Is Not Current Menu", "{0, null, menu, VARIABLEBASED, MENU} is not the current menu", "BOOLEAN", &makeBuiltin<IsNotCurrentMenu>},
    {"textComparison", "Text Comparison", "Is {0, null, text, VARIABLEBASED, STRING} the same as {1, null, text, VARIABLEBASED, STRING}", "BOOLEAN", &makeBuiltin<TextComparison>},
    {"saveStateExists", "Does Save State X Exist", "Save state: {0, null, pick slot, VARIABLEBASED, INTEGER} exist", "BOOLEAN", &makeBuiltin<SaveStateExists>},
};

}  // namespace

Conditions::Conditions() {
    auto& context = ScriptContext::current();
    // Without this check, another construction would create and list a duplicate of each built-in.
    if (context.conditionsStartedUp) return;
    context.conditionsStartedUp = true;
    for (const auto& e : kConditions)
        context.conditionFunctions[e.key] = e.make("CONDITION", e);
}

bool Conditions::startedUp() { return ScriptContext::current().conditionsStartedUp; }

FunctionTable& Conditions::conditionFunctions() { return ScriptContext::current().conditionFunctions; }

FunctionBase* Conditions::findConditionFunction(const std::string& key) {
    // Filling first means the caller needs no set-up order of its own; the temporary object leaves
    // its results in the context.
    if (!startedUp()) Conditions();
    return PlayerPluginInterfacer::find(PlayerPluginInterfacer::Kind::Condition, conditionFunctions(), key);
}

}  // namespace lumora
