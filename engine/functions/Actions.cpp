/*
 * Fills the script context's action table with the built-in functions and answers look-ups by key.
 * Each row of a constant array pairs a key and its texts with a maker function. The first
 * construction in a context calls the makers; Functions::create keeps ownership of the objects,
 * while the action table holds plain pointers to them. A look-up fills the table on demand and
 * then goes through the plug-in interfacer. The started flag and the table both live in the
 * current context, so the work is done once per context and not once per process.
 */
#include "engine/functions/Actions.h"

#include "engine/actions/IfActions.h"
#include "engine/actions/ItemActions.h"
#include "engine/actions/LinkActions.h"
#include "engine/actions/SetVariable.h"
#include "engine/actions/TriggerActions.h"
#include "engine/savedstate/SavedStrings.h"
#include "engine/savedstate/StateActions.h"
#include "engine/savedstate/TempArrayFunctions.h"
#include "engine/functions/BuiltinEntry.h"
#include "engine/functions/Functions.h"
#include "engine/pluginSystem/PlayerPluginInterfacer.h"

namespace lumora {

namespace {

// In registration order. The do-nothing action is filed as "doNothig".
const BuiltinEntry kActions[] = {
    {"setVariable", "Set Variable", "Set {0, null, variable, VARIABLEBASED, CUSTOMVARIABLE} = {1, 0, value, VARIABLEBASED, TYPEBASED}", "ACTION", &makeBuiltin<SetVariable>},
    {"changeMenu", "Change Menu", "Set current menu to: {0, null, menu, VARIABLEBASED, MENU}", "ACTION", &makeBuiltin<ChangeMenu>},
    {"setVisibility", "Update visual item", "Set {0, null, visual item, VARIABLEBASED, MENUITEM} to {1, null, visual option, VARIABLEBASED, VISIBILITYOPTIONS}", "ACTION", &makeBuiltin<SetVisibility>},
    {"moveMenuItem", "Move menu item", "Move {0, null, menu item, VARIABLEBASED, MENUITEM} to {1, null, x, VARIABLEBASED, INTEGER} : {2, null, y, VARIABLEBASED, INTEGER}", "ACTION", &makeBuiltin<MoveMenuItem>},
    {"changeBitmapDimensions", "Change Bitmap Dimensions", "Change {0, null, rectangle, VARIABLEBASED, MENUITEM~ITEMBITMAP} width: {1, null, width, VARIABLEBASED, INTEGER} height: {2, null, height, VARIABLEBASED, INTEGER}", "ACTION", &makeBuiltin<ChangeBitmapDimensions>},
    {"changeImageDimensions", "Stretch Image Dimensions", "Change {0, null, image, VARIABLEBASED, MENUITEM~ITEMIMAGE} width scale: {1, null, --1--, VARIABLEBASED, NUMBER} height scale: {2, null, --1--, VARIABLEBASED, NUMBER}", "ACTION", &makeBuiltin<ChangeImageDimensions>},
    {"updateText", "Update text", "Set {0, null, text item, VARIABLEBASED, MENUITEM~ITEMTEXT}'s text to {1, null, text, VARIABLEBASED, STRING}", "ACTION", &makeBuiltin<UpdateText>},
    {"runTrigger", "Run Trigger", "Run trigger: {0, null, text item, VARIABLEBASED, TRIGGER}", "ACTION", &makeBuiltin<RunTrigger>},
    {"runTriggerAfterTime", "Run Trigger after X seconds", "Run trigger: {0, null, trigger, VARIABLEBASED, TRIGGER} after {1, null, 10, VARIABLEBASED, NUMBER} second(s)", "ACTION", &makeBuiltin<RunTriggerAfterTime>},
    {"runTriggerX", "Run Trigger (int) (temporary)", "Run trigger id: {0, null, 14, VARIABLEBASED, INTEGER}", "ACTION", &makeBuiltin<RunTriggerX>},
    {"ifAndThen", "If And Then", "If {0, null, true, VARIABLEBASED, BOOLEAN} and {1, null, true, VARIABLEBASED, BOOLEAN} then {2, null, action, VARIABLEBASED, ACTION}", "ACTION", &makeBuiltin<IfAndThen>},
    {"ifAndThenElse", "If And Then Else", "If {0, null, true, VARIABLEBASED, BOOLEAN} and {1, null, true, VARIABLEBASED, BOOLEAN} then {2, null, action, VARIABLEBASED, ACTION} else {3, null, action, VARIABLEBASED, ACTION}", "ACTION", &makeBuiltin<IfAndThenElse>},
    {"ifThen", "If Then", "If {0, null, true/false (boolean), VARIABLEBASED, BOOLEAN} then {1, null, action, VARIABLEBASED, ACTION}", "ACTION", &makeBuiltin<IfThen>},
    {"ifThenElse", "If Then else", "If {0, null, true, VARIABLEBASED, BOOLEAN} then {1, null, action, VARIABLEBASED, ACTION} else {2, null, action, VARIABLEBASED, ACTION}", "ACTION", &makeBuiltin<IfThenElse>},
    {"doNothig", "Do Nothing", "Do nothing", "ACTION", &makeBuiltin<DoNothing>},
    {"gotoURL", "Goto URL", "Goto url: {0, null, url link, VARIABLEBASED, STRING}", "ACTION", &makeBuiltin<GotoURL>},
    {"gotoURLOtherDevices", "Goto OTHER DEVICES Web Page", "Goto a webpage, showing where to get this game on other devices.", "ACTION", &makeBuiltin<GotoURLOtherDevices>},
    {"saveState", "Save State", "Save the state of the game in slot:  {0, null, slot number, VARIABLEBASED, INTEGER}", "ACTION", &makeBuiltin<SaveState>},
    {"loadState", "Load State", "Load the state of the game from slot:  {0, null, slot number, VARIABLEBASED, INTEGER}", "ACTION", &makeBuiltin<LoadState>},
    {"saveString", "Save String", "Save in slot {0, null, slot number, VARIABLEBASED, INTEGER} the string {1, null, string, VARIABLEBASED, STRING}", "ACTION", &makeBuiltin<SaveString>},
    {"saveTempArrayString", "Save TempArray String", "Save TempArray String in {0, null, string, VARIABLEBASED, STRING} position {1, null, int, VARIABLEBASED, INTEGER} = {2, null, string, VARIABLEBASED, STRING}", "ACTION", &makeBuiltin<SaveTempArrayString>},
    {"saveTempArrayInt", "Save TempArray Integer", "Save TempArray Integer in {0, null, string, VARIABLEBASED, STRING} position {1, null, int, VARIABLEBASED, INTEGER} = {2, null, string, VARIABLEBASED, INTEGER}", "ACTION", &makeBuiltin<SaveTempArrayInt>},
    {"saveTempArrayNumber", "Save TempArray Number", "Save TempArray Number in {0, null, string, VARIABLEBASED, STRING} position {1, null, int, VARIABLEBASED, INTEGER} = {2, null, string, VARIABLEBASED, NUMBER}", "ACTION", &makeBuiltin<SaveTempArrayNumber>},
};

}  // namespace

// The brace groups of a row's template set the arity of the function made from it. The setVariable
// row has groups 0 and 1, so its arity is 2, while doNothig has no group and an arity of 0. Adding
// or removing a group therefore changes how many arguments a node needs to count as completely
// decoded.
Actions::Actions() {
    auto& context = ScriptContext::current();
    // A second construction in the same context stops here. Running the loop again would make a
    // second set of objects, list them in Functions::functions() once more, and leave the first
    // set owned but no longer reachable by key.
    if (context.actionsStartedUp) return;
    // The flag goes up before the loop, so a look-up made while a function object is being
    // constructed would see the set-up as done and not start it again.
    context.actionsStartedUp = true;
    // Row order is the order in which these objects join Functions::functions(). Keys must be
    // unique within the array: a repeated one would replace the earlier pointer here, while both
    // objects stayed in that list.
    for (const auto& e : kActions)
        context.actionFunctions[e.key] = e.make("ACTION", e);
}

// Already true while the table is still being filled, since the constructor sets the flag first.
bool Actions::startedUp() { return ScriptContext::current().actionsStartedUp; }

// Hands out the live table without filling it, so a caller that must see the built-ins has to
// construct Actions or call findActionFunction first.
FunctionTable& Actions::actionFunctions() { return ScriptContext::current().actionFunctions; }

FunctionBase* Actions::findActionFunction(const std::string& key) {
    // The unnamed object is built only for its constructor's effect and is destroyed at once; the
    // registrations stay because the context holds them.
    if (!startedUp()) Actions();
    return PlayerPluginInterfacer::find(PlayerPluginInterfacer::Kind::Action, actionFunctions(), key);
}

}  // namespace lumora
