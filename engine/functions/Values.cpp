/*
 * Keeps one constant table of built-in value functions and builds objects from it once for each
 * script context. Constructing a Values object is what does the filling; the object itself holds
 * nothing, as the flag and the map live in ScriptContext::current(). A look-up starts that filling
 * when needed, then passes the map to the plug-in interfacer, which weighs plug-ins against
 * built-ins. To add a built-in, add a row with its key, label, English pattern, return type and
 * maker.
 */
#include "engine/functions/Values.h"

#include "engine/savedstate/SavedStrings.h"
#include "engine/savedstate/TempArrayFunctions.h"
#include "engine/values/Conversions.h"
#include "engine/values/EngineValues.h"
#include "engine/values/ItemValues.h"
#include "engine/values/RealMath.h"
#include "engine/functions/BuiltinEntry.h"
#include "engine/functions/Functions.h"
#include "engine/pluginSystem/PlayerPluginInterfacer.h"

namespace lumora {

namespace {

// In registration order.
const BuiltinEntry kValues[] = {
    {"convertRealToInt", "Convert Number To Integer", "int({0, null, value, VARIABLEBASED, NUMBER})", "INTEGER", &makeBuiltin<ConvertRealToInt>},
    {"realMath", "Math with Numbers", "{0, null, value, VARIABLEBASED, NUMBER} {1, null, +, VARIABLEBASED, MATHSYMBOLS} {2, null, value, VARIABLEBASED, NUMBER}", "NUMBER", &makeBuiltin<RealMath>},
    {"concatString", "Join strings", "{0, null, string, VARIABLEBASED, STRING} + {1, null, string, VARIABLEBASED, STRING}", "STRING", &makeBuiltin<ConcatString>},
    {"convertIntToReal", "Convert Integer To Number", "number({0, null, value, VARIABLEBASED, INTEGER})", "NUMBER", &makeBuiltin<ConvertIntToReal>},
    {"convertIntToString", "Convert Integer To String", "string({0, null, value, VARIABLEBASED, INTEGER})", "STRING", &makeBuiltin<ConvertIntToString>},
    {"convertNumberToString", "Convert Number To String", "string({0, null, value, VARIABLEBASED, NUMBER})", "STRING", &makeBuiltin<ConvertNumberToString>},
    {"imageColorAtXY", "Image color at X:Y", "Color of {0, null, x, VARIABLEBASED, INTEGER} : {1, null, y, VARIABLEBASED, INTEGER} on {2, null, bitmap, VARIABLEBASED, MENUITEM~ITEMIMAGE}", "STRING", &makeBuiltin<ImageColorAtXY>},
    {"menuItemText", "Menu item's text", "Grab {0, null, menuitem, VARIABLEBASED, MENUITEM}'s text", "STRING", &makeBuiltin<MenuItemText>},
    {"menuItemX", "Menu items x position", "{0, null, menuitem, VARIABLEBASED, MENUITEM}'s x position", "INTEGER", &makeBuiltin<MenuItemX>},
    {"menuItemY", "Menu items y position", "{0, null, menuitem, VARIABLEBASED, MENUITEM}'s y position", "INTEGER", &makeBuiltin<MenuItemY>},
    {"randomInt", "Random integer val - val", "Random Integer {0, null, value, VARIABLEBASED, INTEGER} - {1, null, value, VARIABLEBASED, INTEGER}", "INTEGER", &makeBuiltin<RandomInt>},
    {"stageX", "Current Mouse X", "Current Mouse X relative to the entire game", "INTEGER", &makeBuiltin<StageX>},
    {"stageY", "Current Mouse Y", "Current Mouse Y relative to the entire game", "INTEGER", &makeBuiltin<StageY>},
    {"loadString", "Load String", "Load from slot {0, null, slot number, VARIABLEBASED, INTEGER} a string", "STRING", &makeBuiltin<LoadString>},
    {"isGameLoaded", "Is the game Loaded", "The game finished loading (boolean)", "BOOLEAN", &makeBuiltin<IsGameLoaded>},
    {"loadTempArrayString", "Load TempArray String", "Load TempArray String from {0, null, string, VARIABLEBASED, STRING} position {1, null, int, VARIABLEBASED, INTEGER}", "STRING", &makeBuiltin<LoadTempArrayString>},
    {"loadTempArrayInt", "Load TempArray Integer", "Load TempArray Integer from {0, null, string, VARIABLEBASED, STRING} position {1, null, int, VARIABLEBASED, INTEGER}", "INTEGER", &makeBuiltin<LoadTempArrayInt>},
    {"loadTempArrayNumber", "Load TempArray Number", "Load TempArray Number from {0, null, string, VARIABLEBASED, STRING} position {1, null, int, VARIABLEBASED, INTEGER}", "NUMBER", &makeBuiltin<LoadTempArrayNumber>},
};

}  // namespace

// Safe to repeat: later constructions in the same context return at the flag, so existing function
// objects and the pointers to them stay as they are.
Values::Values() {
    auto& context = ScriptContext::current();
    if (context.valuesStartedUp) return;
    // Set before the loop, so a look-up made while the functions are being built does not start
    // the filling a second time.
    context.valuesStartedUp = true;
    // Rows are made in table order, but the map sorts by key, so walking the map does not give
    // that order. Keys must be unique within the table, since a repeated key would replace the
    // earlier row's entry.
    for (const auto& e : kValues)
        context.valueFunctions[e.key] = e.make("VALUE", e);
}

bool Values::startedUp() { return ScriptContext::current().valuesStartedUp; }

// Hands out the live map of the current context without filling it: before the first Values
// construction or look-up the built-ins are not in it. The reference belongs to that context, so
// fetch it again after a context change.
FunctionTable& Values::valueFunctions() { return ScriptContext::current().valueFunctions; }

FunctionBase* Values::findValueFunction(const std::string& key) {
    // Builds a temporary only for its constructor's effect. For example, the first look-up of
    // "randomInt" in a new context makes all 18 built-ins, and the second goes straight to the
    // search.
    if (!startedUp()) Values();
    return PlayerPluginInterfacer::find(PlayerPluginInterfacer::Kind::Value, valueFunctions(), key);
}

}  // namespace lumora
