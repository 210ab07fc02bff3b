/*
 * Holds the plug-in's function table, turns its rows into engine functions, and maps item type
 * texts to display classes. install hands the engine a factory for Setup; afterPreloader later
 * loads the data file, stores the presets and walks the table, preferring a supplied factory to
 * the row's own maker. loadItem works the other way round and tries the built-in kinds before the
 * supplied ones. Both supply tables are static and shared by all Setup objects, so they must be
 * filled before these steps consult them.
 */
#include "plugins/DurerArEdovur4/Setup.h"

#include <functional>
#include <vector>

#include "engine/GameDocument.h"
#include "engine/Library.h"
#include "engine/events/ScriptHooks.h"
#include "engine/functions/Functions.h"
#include "engine/pluginSystem/PlayerPluginInterfacer.h"
#include "engine/variables/Variables.h"
#include "plugins/DurerArEdovur4/CategoryAction.h"
#include "plugins/DurerArEdovur4/Debug.h"
#include "plugins/DurerArEdovur4/DollDisplay.h"
#include "plugins/DurerArEdovur4/LoadDoll.h"
#include "plugins/DurerArEdovur4/LoadDollLabel.h"
#include "plugins/DurerArEdovur4/MainGameDisplay.h"
#include "plugins/DurerArEdovur4/MenuButtonDisplay.h"
#include "plugins/DurerArEdovur4/SaveDoll.h"
#include "plugins/DurerArEdovur4/SingleClickMenu.h"
#include "plugins/DurerArEdovur4/UnboundAction.h"

namespace lumora::dressup {

namespace {

// These macros build argument tokens by joining adjacent string literals, so names and types must
// be literals, not variables. The index is turned into text by the preprocessor: ARG(1, "colour",
// "STRING") becomes "{1, null, colour, VARIABLEBASED, STRING}".
#define DOLL_ARG(n, name) "{" #n ", null, " name ", VARIABLEBASED, plugin_sorrelbyDurerArEdovur4_mainGameDisplay}"
#define SPECIAL_ARG(n) "{" #n ", null, special doll, VARIABLEBASED, plugin_sorrelbyDurerArEdovur4_mainGameDisplaySpecial}"
#define MAKER_ARG(n) "{" #n ", null, scene maker, VARIABLEBASED, plugin_sorrelbyDurerArEdovur4_sceneMaker}"
#define ARG(n, name, type) "{" #n ", null, " name ", VARIABLEBASED, " type "}"

// The table rows repeat these preset keys as literal text, since the macros can join only
// literals. A key changed here must be changed in the rows too, or their arguments name a preset
// that is not stored.
const char* const kDirections = "plugin_sorrelbyDurerArEdovur4_directionsPreset";
const char* const kRotations = "plugin_sorrelbyDurerArEdovur4_rotationsPreset";
const char* const kSizes = "plugin_sorrelbyDurerArEdovur4_sizePreset";
const char* const kFlips = "plugin_sorrelbyDurerArEdovur4_flipPreset";

PresetChoices same(std::initializer_list<const char*> rows) {
    PresetChoices out;
    for (const char* r : rows) out.emplace_back(r, r);
    return out;
}

using Op = CategoryAction::Operation;

using Make = std::function<FunctionBase*(const std::string& key, const char* label, const char* code)>;

// One row of the function table. The key has no plug-in prefix and also finds a supplied factory;
// make builds the function when none was supplied; value chooses between valueFunctions and
// actionFunctions.
struct Entry {
    const char* key;
    const char* label;
    const char* englishCode;
    Make make;
    bool value;
};

// The operation is captured by value because the maker lives on in the static table after this
// call returns. This lets the single class CategoryAction serve five rows.
Make category(Op op) {
    return [op](const std::string& k, const char* l, const char* c) { return Functions::create<CategoryAction>(op, k, l, c); };
}

// For classes that are built from just the key, the label and the template, such as SaveDoll and
// LoadDoll.
template <class T>
Make plain() {
    return [](const std::string& k, const char* l, const char* c) { return Functions::create<T>(k, l, c); };
}

// Rows with this maker get an UnboundAction unless provideFunction has supplied a factory under
// their key.
Make unbound() {
    return [](const std::string& k, const char* l, const char* c) { return Functions::create<UnboundAction>(k, l, c); };
}

// In registration order.
const std::vector<Entry>& table() {
    // Built on the first call and reused by later Setup objects. The index in a template must
    // agree with the position the function reads: SaveDoll takes the doll from argument 0 and the
    // slot from argument 1.
    static const std::vector<Entry> entries = {
        {"changeSpecialItemFrame", "Dress Up V4 - Change Special Item Frame",
         "Change " SPECIAL_ARG(0) " item " ARG(1, "item id", "INTEGER") " to frame " ARG(2, "frame number", "INTEGER"),
         unbound(), false},
        {"changeSpecialItemColor", "Dress Up V4 - Change Special Item Color",
         "Change " SPECIAL_ARG(0) " item " ARG(1, "item id", "INTEGER") " to colour " ARG(2, "colour", "STRING"), unbound(), false},
        {"changeCategoryItemColor", "Dress Up V4 - Change Item Color in Category",
         "Change the colour of the worn item of " DOLL_ARG(0, "doll") " in category " ARG(1, "category id", "INTEGER") " to " ARG(2, "colour", "STRING"),
         category(Op::ChangeColor), false},
        {"randomCategoryItem", "Dress Up V4 - Random Item in Category",
         "Wear a random item on " DOLL_ARG(0, "doll") " in category " ARG(1, "category id", "INTEGER"), category(Op::Random), false},
        {"nextCategoryItem", "Dress Up V4 - Next Item in Category",
         "Wear the next item on " DOLL_ARG(0, "doll") " in category " ARG(1, "category id", "INTEGER"), category(Op::Next), false},
        {"previousCategoryItem", "Dress Up V4 - Previous Item in Category",
         "Wear the previous item on " DOLL_ARG(0, "doll") " in category " ARG(1, "category id", "INTEGER"), category(Op::Previous), false},
        {"removeCategoryItem", "Dress Up V4 - Remove Item in Category",
         "Remove the worn items of " DOLL_ARG(0, "doll") " in category " ARG(1, "category id", "INTEGER"), category(Op::Remove), false},
        {"saveDoll", "Dress Up V4 - Save Doll",
         "Save " DOLL_ARG(0, "doll id") " in slot " ARG(1, "slot number", "INTEGER"), plain<SaveDoll>(), false},
        {"loadDoll", "Dress Up V4 - Load Doll",
         "Load " DOLL_ARG(0, "doll id") " from slot " ARG(1, "slot number", "INTEGER"), plain<LoadDoll>(), false},
        {"sceneMakerNextBackground", "Dress Up V4 - Scene Maker Next Background",
         "Show the next background of " MAKER_ARG(0), unbound(), false},
        {"sceneMakerAddDoll", "Dress Up V4 - Scene Maker Add Doll",
         "Add " DOLL_ARG(0, "doll id") " to " ARG(1, "scene maker", "plugin-sorrelbyDurerArEdovur4-sceneMaker"), unbound(), false},
        {"sceneMakerMove", "Dress Up V4 - Scene Maker Move Item",
         "Move the last item of " MAKER_ARG(0) " " ARG(1, "direction", "plugin_sorrelbyDurerArEdovur4_directionsPreset") " by " ARG(2, "amount", "NUMBER"),
         unbound(), false},
        {"sceneMakerRotate", "Dress Up V4 - Scene Maker Rotate Item",
         "Rotate the last item of " MAKER_ARG(0) " " ARG(1, "direction", "plugin_sorrelbyDurerArEdovur4_rotationsPreset") " by " ARG(2, "amount in degrees", "INTEGER"),
         unbound(), false},
        {"sceneMakerRemoveLast", "Dress Up V4 - Scene Maker Remove Last Item",
         "Remove the last item of " MAKER_ARG(0), unbound(), false},
        {"sceneMakerFlip", "Dress Up V4 - Scene Maker Flip Last Item",
         "Flip the last item of " MAKER_ARG(0) " " ARG(1, "direction", "plugin_sorrelbyDurerArEdovur4_flipPreset"),
         unbound(), false},
        {"sceneMakerClearScene", "Dress Up V4 - Scene Maker clear entire scene", "Clear the scene of " MAKER_ARG(0), unbound(), false},
        {"sceneMakerResize", "Dress Up V4 - Scene Maker Resize Last Item",
         "Make the last item of " MAKER_ARG(0) " " ARG(1, "direction", "plugin_sorrelbyDurerArEdovur4_sizePreset") " by " ARG(2, "amount", "NUMBER"),
         unbound(), false},
        {"sceneMakerImageUnderlay", "Dress Up V4 - Set Image Underlay",
         "Show " MAKER_ARG(0) " under " DOLL_ARG(1, "doll"), unbound(), false},
        {"loadDollLabel", "Doll Label",
         "The label of " ARG(0, "doll id", "INTEGER") " slot " ARG(1, "slot id", "INTEGER"), plain<LoadDollLabel>(), true},
    };
    return entries;
}

#undef DOLL_ARG
#undef SPECIAL_ARG
#undef MAKER_ARG
#undef ARG

// The argument presets of the scene maker's actions; every row's label is its value.
void storePresets() {
    // Assigned by key, so running this again replaces the lists instead of lengthening them.
    Functions::presets()[kDirections] = same({"left", "right", "up", "down"});
    Functions::presets()[kRotations] = same({"clockwise", "counter-clockwise"});
    Functions::presets()[kSizes] = same({"bigger", "smaller"});
    Functions::presets()[kFlips] = same({"horizontally", "vertically"});
}

}  // namespace

Setup::Setup() { label = kLabel; }

std::map<std::string, Setup::FunctionFactory>& Setup::suppliedFunctions() {
    // Created on first use, so a supplier may register during static initialisation without
    // depending on the order in which source files are initialised.
    static std::map<std::string, FunctionFactory> table;
    return table;
}

std::map<std::string, Setup::ItemFactory>& Setup::suppliedItemKinds() {
    static std::map<std::string, ItemFactory> table;
    return table;
}

// A second factory for the same operation replaces the first, and an empty one counts as none. An
// operation that matches no table key is stored but never used, because only table rows are looked
// up.
void Setup::provideFunction(const std::string& operation, FunctionFactory factory) {
    suppliedFunctions()[operation] = std::move(factory);
}

// A factory for one of the built-in type texts is never reached, since loadItem tests those first.
void Setup::provideItemKind(const std::string& type, ItemFactory factory) { suppliedItemKinds()[type] = std::move(factory); }

void Setup::afterPreloader() {
    // Must come before loadVariablesIntoSystem below, which reads xml and returns early when it is
    // null.
    xml = Library::getXML(kDataFile);
    storePresets();
    for (const Entry& e : table()) {
        // The row "saveDoll" becomes "sorrelbyDurerArEdovur4-saveDoll"; the supply table is
        // searched with the short form.
        const std::string key = std::string(kLabel) + "-" + e.key;
        auto supplied = suppliedFunctions().find(e.key);
        // The stored factory is also tested for being empty, because calling an empty
        // std::function throws. A supplied factory that returns null does not fall back to the
        // row's maker; the function is left out.
        FunctionBase* f = supplied != suppliedFunctions().end() && supplied->second
                              ? supplied->second(key, e.label, e.englishCode)
                              : e.make(key, e.label, e.englishCode);
        if (f) (e.value ? valueFunctions : actionFunctions)[key] = f;
    }
    loadVariablesIntoSystem();
}

// Traces the id of each doll element in the data file; nothing is stored, and without the file it
// does nothing.
void Setup::loadVariablesIntoSystem() {
    if (!xml) return;
    for (pugi::xml_node doll : xml->document_element().children("doll"))
        Debug::trace(rt::Value("Doll " + GameDocument::attr(doll, "id") + " in the doll file"));
}

// The type texts here are hyphenated, while kNodeType and kSubType of the item classes use
// underscores, so the two spellings cannot be exchanged. The result is null when no built-in kind
// matches and no usable factory was supplied.
ItemBase* Setup::loadItem(pugi::xml_node element) {
    const std::string kind = GameDocument::attr(element, "type");
    if (kind == "plugin-sorrelbyDurerArEdovur4-mainGameDisplay") return Variables::make<MainGameDisplay>(element);
    if (kind == "plugin-sorrelbyDurerArEdovur4-dollDisplay") return Variables::make<DollDisplay>(element);
    if (kind == "plugin-sorrelbyDurerArEdovur4-singleClickMenu") return Variables::make<SingleClickMenu>(element);
    if (kind == "plugin-sorrelbyDurerArEdovur4-menuButton") return Variables::make<MenuButtonDisplay>(element);
    auto supplied = suppliedItemKinds().find(kind);
    if (supplied != suppliedItemKinds().end() && supplied->second) return supplied->second(element);
    return nullptr;
}

// Constructs no plug-in itself but passes on a factory, so it has to run before the engine creates
// the dress-up plug-in.
void Setup::install() {
    ScriptHooks::setPluginFactory(EngineHooks::Plugin::DressUp, [] { PlayerPluginInterfacer::create<Setup>(); });
}

}  // namespace lumora::dressup
