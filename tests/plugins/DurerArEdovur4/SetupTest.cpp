/*
 * Checks what the plugin registers with the engine and how its functions read their arguments.
 * Starting the plugin fills its function maps, and the engine's lookups then return those same
 * objects by key. The tests compare keys, labels, argument counts and item type texts exactly, and
 * run actions both from their code text and by direct calls. The last tests cover creation through
 * the installed factory and bodies or item kinds supplied from outside, which are cleared again
 * because they are set on the class and not on one plugin object.
 */
#include "engine/complexcodes/Action.h"
#include "engine/complexcodes/Value.h"
#include "engine/functions/Actions.h"
#include "engine/functions/Functions.h"
#include "engine/functions/Values.h"
#include "engine/variables/CustomVariable.h"
#include "engine/variables/CustomVariables.h"
#include "plugins/DurerArEdovur4/DollDisplay.h"
#include "plugins/DurerArEdovur4/DollFunction.h"
#include "plugins/DurerArEdovur4/DollSystem.h"
#include "plugins/DurerArEdovur4/MenuButtonDisplay.h"
#include "plugins/DurerArEdovur4/SingleClickMenu.h"
#include "tests/plugins/DurerArEdovur4/DressUpFixture.h"

namespace lumora::dressup::testing {
namespace {

using SetupTest = DressUpTest;

TEST_F(SetupTest, RegistersEighteenActionsAndOneValue) {
    // Each row gives the key without the plugin's prefix, the number of arguments and the label
    // for the builder.
    struct Row {
        const char* key;
        int arity;
        const char* label;
    } actions[] = {
        {"changeSpecialItemFrame", 3, "Dress Up V4 - Change Special Item Frame"},
        {"changeSpecialItemColor", 3, "Dress Up V4 - Change Special Item Color"},
        {"changeCategoryItemColor", 3, "Dress Up V4 - Change Item Color in Category"},
        {"randomCategoryItem", 2, "Dress Up V4 - Random Item in Category"},
        {"nextCategoryItem", 2, "Dress Up V4 - Next Item in Category"},
        {"previousCategoryItem", 2, "Dress Up V4 - Previous Item in Category"},
        {"removeCategoryItem", 2, "Dress Up V4 - Remove Item in Category"},
        {"saveDoll", 2, "Dress Up V4 - Save Doll"},
        {"loadDoll", 2, "Dress Up V4 - Load Doll"},
        {"sceneMakerNextBackground", 1, "Dress Up V4 - Scene Maker Next Background"},
        {"sceneMakerAddDoll", 2, "Dress Up V4 - Scene Maker Add Doll"},
        {"sceneMakerMove", 3, "Dress Up V4 - Scene Maker Move Item"},
        {"sceneMakerRotate", 3, "Dress Up V4 - Scene Maker Rotate Item"},
        {"sceneMakerRemoveLast", 1, "Dress Up V4 - Scene Maker Remove Last Item"},
        {"sceneMakerFlip", 2, "Dress Up V4 - Scene Maker Flip Last Item"},
        {"sceneMakerClearScene", 1, "Dress Up V4 - Scene Maker clear entire scene"},
        {"sceneMakerResize", 3, "Dress Up V4 - Scene Maker Resize Last Item"},
        {"sceneMakerImageUnderlay", 2, "Dress Up V4 - Set Image Underlay"},
    };
    useShippedDoll();
    dressup::Setup* plugin = startPlugin();
    EXPECT_EQ(plugin->label, "sorrelbyDurerArEdovur4");
    EXPECT_EQ(plugin->actionFunctions.size(), 18u);
    ASSERT_EQ(plugin->valueFunctions.size(), 1u);
    for (const auto& r : actions) {
        const std::string key = std::string("sorrelbyDurerArEdovur4-") + r.key;
        FunctionBase* f = Actions::findActionFunction(key);
        ASSERT_NE(f, nullptr) << key;
        // The engine's lookup and the plugin's own map must lead to the same object, or a change
        // through one would not be seen through the other.
        EXPECT_EQ(f, plugin->actionFunctions.at(key));
        EXPECT_EQ(f->amountOfVariables(), r.arity) << key;
        EXPECT_EQ(f->builderLabel, r.label);
        EXPECT_EQ(f->builderType, "ACTION");
        EXPECT_EQ(f->returnType, "ACTION");
        // The prefix ends after the key, without a comma or closing bracket, since the arguments
        // follow it.
        EXPECT_EQ(f->complexFunctionPre, "action[" + key);
    }
    FunctionBase* label = Values::findValueFunction("sorrelbyDurerArEdovur4-loadDollLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->amountOfVariables(), 2);
    EXPECT_EQ(label->builderType, "VALUE");
    EXPECT_EQ(label->returnType, "STRING");
    EXPECT_EQ(label->builderLabel, "Doll Label");
    EXPECT_EQ(label->complexFunctionPre, "value[sorrelbyDurerArEdovur4-loadDollLabel");

    // Permitted types named in the templates.
    auto* add = plugin->actionFunctions.at("sorrelbyDurerArEdovur4-sceneMakerAddDoll");
    // One type is written with underscores and the next with hyphens. They are compared as plain
    // text, so making the spelling uniform would change which values are permitted.
    EXPECT_EQ(add->bec_permittedValueTypes(0), "plugin_sorrelbyDurerArEdovur4_mainGameDisplay");
    EXPECT_EQ(add->bec_permittedValueTypes(1), "plugin-sorrelbyDurerArEdovur4-sceneMaker");
    EXPECT_EQ(plugin->actionFunctions.at("sorrelbyDurerArEdovur4-sceneMakerMove")->bec_permittedValueTypes(1),
              "plugin_sorrelbyDurerArEdovur4_directionsPreset");

    // A preset is an ordered list of pairs. The order matters, as the checks below read the first
    // and the last entry.
    const PresetChoices flips = {{"horizontally", "horizontally"}, {"vertically", "vertically"}};
    EXPECT_EQ(Functions::presets().at("plugin_sorrelbyDurerArEdovur4_flipPreset"), flips);
    EXPECT_EQ(Functions::presets().at("plugin_sorrelbyDurerArEdovur4_directionsPreset").size(), 4u);
    EXPECT_EQ(Functions::presets().at("plugin_sorrelbyDurerArEdovur4_rotationsPreset").back().first, "counter-clockwise");
    EXPECT_EQ(Functions::presets().at("plugin_sorrelbyDurerArEdovur4_sizePreset").front().second, "bigger");

    // Each after-preloader step puts new function objects in place.
    FunctionBase* before = plugin->actionFunctions.at("sorrelbyDurerArEdovur4-nextCategoryItem");
    plugin->afterPreloader();
    EXPECT_NE(plugin->actionFunctions.at("sorrelbyDurerArEdovur4-nextCategoryItem"), before);
    EXPECT_EQ(plugin->actionFunctions.size(), 18u);
}

TEST_F(SetupTest, ItemKindsMatchTheirTypeTextExactly) {
    useShippedDoll();
    dressup::Setup* plugin = startPlugin();
    // The last three rows give no item: underscores in place of hyphens, one letter in another
    // case, and a type that is not the plugin's. Two of the accepted kinds report the general node
    // type MENUITEM and not their own type text.
    struct Row {
        const char* type;
        const char* nodeType;  // "" when no item is made
        const char* subType;
    } rows[] = {
        {"plugin-sorrelbyDurerArEdovur4-mainGameDisplay", "plugin_sorrelbyDurerArEdovur4_mainGameDisplay", ""},
        {"plugin-sorrelbyDurerArEdovur4-dollDisplay", "plugin-sorrelbyDurerArEdovur4-dollDisplay", ""},
        {"plugin-sorrelbyDurerArEdovur4-singleClickMenu", "MENUITEM", ""},
        {"plugin-sorrelbyDurerArEdovur4-menuButton", "MENUITEM", "plugin_sorrelbyDurerArEdovur4_menuButton"},
        {"plugin_sorrelbyDurerArEdovur4_mainGameDisplay", "", ""},
        {"plugin-sorrelbydurerarEdovur4-dollDisplay", "", ""},
        {"ITEMBITMAP", "", ""},
    };
    // Ids count up from 300 in row order, so the main display of the first row gets 300.
    int id = 300;
    for (const auto& r : rows) {
        ItemBase* item = plugin->loadItem(element(std::string("<item id=\"") + std::to_string(id++) + "\" type=\"" + r.type +
                                                  "\" width=\"4\" height=\"4\" dollId=\"1\"/>"));
        if (!*r.nodeType) {
            EXPECT_EQ(item, nullptr) << r.type;
            continue;
        }
        ASSERT_NE(item, nullptr) << r.type;
        EXPECT_EQ(item->type, r.nodeType);
        EXPECT_EQ(item->returnType, r.nodeType);
        // Rows with an empty subtype make no claim about it, so the check is left out for them.
        if (*r.subType) {
            EXPECT_EQ(item->subType, r.subType);
        }
    }
    // All rows name doll 1, but the later items must not take over its registration from the first
    // display.
    EXPECT_EQ(DollSystem::getDoll(1)->id, 300);
}

// Sets up one display bound to doll 1 and one whose doll text matches no doll, for tests of how
// the doll argument is resolved.
class ArgumentTest : public DressUpTest {
protected:
    void SetUp() override {
        DressUpTest::SetUp();
        useShippedDoll();
        startPlugin();
        doll = makeDoll("1", 100);
        // This display still exists as a node with id 101, although no doll definition stands
        // behind it.
        unbound = makeDoll("nothing", 101);
    }
    // Decodes and runs one action through the engine.
    void run(const std::string& code) {
        // The action is built from its code text alone, without an XML node, and setup() has to
        // decode it before it can run. A failed assertion here leaves only this helper, not the
        // test that called it.
        auto* node = Variables::make<Action>(pugi::xml_node(), code);
        node->setup();
        ASSERT_TRUE(node->decifered) << code;
        node->run(0);
    }
    MainGameDisplay* doll = nullptr;
    MainGameDisplay* unbound = nullptr;
};

TEST_F(ArgumentTest, DollArgumentIsAnIdTextOrTheDisplayNodeItself) {
    // Each row starts with item 2 worn. A resolved doll moves to 3, back to 1 or to nothing, while
    // a row whose doll or category is not found still shows 2.
    struct Case {
        const char* name;
        std::string code;
        std::set<int> category0After;
    } cases[] = {
        {"a number", "action[sorrelbyDurerArEdovur4-nextCategoryItem, 1, 0]", {3}},
        {"a reference to the display", "action[sorrelbyDurerArEdovur4-nextCategoryItem, !100, 0]", {3}},
        {"an empty category text is category 0", "action[sorrelbyDurerArEdovur4-previousCategoryItem, !100, @7]", {1}},
        {"a custom variable holding the id", "action[sorrelbyDurerArEdovur4-removeCategoryItem, @5, 0]", {}},
        {"an unbound display finds no category", "action[sorrelbyDurerArEdovur4-nextCategoryItem, !101, 0]", {2}},
        {"\"abc\" is doll id 0, which is not there", "action[sorrelbyDurerArEdovur4-nextCategoryItem, abc, 0]", {2}},
        {"a variable standing for the display but empty", "action[sorrelbyDurerArEdovur4-nextCategoryItem, @6, 0]", {2}},
    };
    // Variable 5 holds the id as text. Variable 6 points to the display but has no text, and the
    // action must go by the text, so it finds no doll.
    CustomVariables::getCustomVariable(5)->currentValue = "1";
    CustomVariables::getCustomVariable(6)->currentVariableBase = doll;
    for (const auto& c : cases) {
        // All rows share one display, so the worn set is put back before each action. Item 9 is
        // there to show that other categories are left alone.
        wear(*doll, {2, 9});
        run(c.code);
        std::set<int> category0;
        // Items 0 to 6 are counted as category 0, which keeps item 9 out of the compared set.
        for (int i : wornItems(*doll))
            if (i < 7) category0.insert(i);
        EXPECT_EQ(category0, c.category0After) << c.name;
        EXPECT_EQ(wornItems(*doll).count(9), 1u) << c.name << ": other categories untouched";
    }
    // The display without a doll must come out of all the actions with nothing worn.
    EXPECT_TRUE(wornItems(*unbound).empty());
}

TEST_F(ArgumentTest, CategoryActionsReportWhetherADollWasFound) {
    FunctionBase* next = Actions::findActionFunction("sorrelbyDurerArEdovur4-nextCategoryItem");
    FunctionBase* color = Actions::findActionFunction("sorrelbyDurerArEdovur4-changeCategoryItemColor");
    auto* id = Variables::make<VariableBase>();
    id->currentValue = "1";
    auto* missing = Variables::make<VariableBase>();
    missing->currentValue = "7";
    // Its text stays empty, which stands for category 0 when it is the second argument and for
    // doll id 0 when it is the first.
    auto* category = Variables::make<VariableBase>();
    EXPECT_TRUE(next->execute(nullptr, {id, category}));
    EXPECT_TRUE(next->execute(nullptr, {doll, category}));
    // The result tells whether a display was found, not whether any item changed.
    EXPECT_TRUE(next->execute(nullptr, {unbound, category})) << "a display is a doll even when unbound";
    EXPECT_FALSE(next->execute(nullptr, {missing, category}));
    // A list that is too short must be accepted: a missing doll gives false, and a missing colour
    // further down still gives true.
    EXPECT_FALSE(next->execute(nullptr, {}));
    EXPECT_FALSE(next->execute(nullptr, {category, category})) << "empty text, not a display";
    EXPECT_TRUE(color->execute(nullptr, {id, category})) << "a missing colour argument reads as empty text";
}

}  // namespace
}  // namespace lumora::dressup::testing

namespace lumora::dressup::testing {
namespace {

TEST_F(SetupTest, InstalledFactoryCreatesThePluginLastInLoadOrder) {
    dressup::Setup::install();
    EngineContext::current().hooks().createPlugin(EngineHooks::Plugin::DressUp);
    // The factory is cleared before the assertions, so that a failing one cannot leave it set for
    // later tests.
    ScriptHooks::setPluginFactory(EngineHooks::Plugin::DressUp, nullptr);
    ASSERT_FALSE(PlayerPluginInterfacer::pluginsLoaded().empty());
    // The new plugin is expected at the end of the list, and the cast shows that it is of the
    // right class.
    auto* plugin = dynamic_cast<dressup::Setup*>(PlayerPluginInterfacer::pluginsLoaded().back());
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->label, "sorrelbyDurerArEdovur4");
    // A plugin that has only been created has no actions yet, so nothing may look them up before
    // the after-preloader step.
    EXPECT_TRUE(plugin->actionFunctions.empty()) << "functions come with the after-preloader step";
}

}  // namespace
}  // namespace lumora::dressup::testing

namespace lumora::dressup::testing {
namespace {

// A supplied body and item kind, as the scene maker supplies its own.
class SuppliedAction : public DollFunction {
public:
    using DollFunction::DollFunction;
    // Returns true even without arguments, which sets it apart from a row without a body, where
    // the result is false.
    bool execute(VariableBase*, const Arguments&) override { return true; }
};

TEST_F(SetupTest, SuppliedBodiesAndItemKindsTakeTheirRowsPlace) {
    // The body has to be supplied before the plugin starts, because the function objects are made
    // in that step. Key, label and code come from the plugin's own row and are passed on as they
    // are.
    dressup::Setup::provideFunction("sceneMakerFlip", [](const std::string& key, const std::string& label,
                                                         const std::string& code) {
        return Functions::create<SuppliedAction>("ACTION", key, label, code, "ACTION");
    });
    dressup::Setup::provideItemKind("plugin-sorrelbyDurerArEdovur4-sceneMaker",
                                    [](pugi::xml_node e) { return Variables::make<DollDisplay>(e); });
    dressup::Setup* plugin = startPlugin();
    // Clearing the body now does not touch the function already made, so the checks below still
    // find the supplied one.
    dressup::Setup::provideFunction("sceneMakerFlip", nullptr);

    FunctionBase* flip = plugin->actionFunctions.at("sorrelbyDurerArEdovur4-sceneMakerFlip");
    EXPECT_NE(dynamic_cast<SuppliedAction*>(flip), nullptr);
    // Label and argument count still come from the row, and only the body is replaced.
    EXPECT_EQ(flip->builderLabel, "Dress Up V4 - Scene Maker Flip Last Item");
    EXPECT_EQ(flip->amountOfVariables(), 2);
    EXPECT_TRUE(flip->execute(nullptr, {}));
    EXPECT_FALSE(plugin->actionFunctions.at("sorrelbyDurerArEdovur4-sceneMakerMove")->execute(nullptr, {}))
        << "a row without a supplied body reports false";
    EXPECT_NE(plugin->loadItem(element(R"(<item id="9" type="plugin-sorrelbyDurerArEdovur4-sceneMaker"/>)")), nullptr);
    // Item kinds are looked up at each load, unlike function bodies, so removing one takes effect
    // at once and the same element then gives null.
    dressup::Setup::provideItemKind("plugin-sorrelbyDurerArEdovur4-sceneMaker", nullptr);
    EXPECT_EQ(plugin->loadItem(element(R"(<item id="9" type="plugin-sorrelbyDurerArEdovur4-sceneMaker"/>)")), nullptr);
}

}  // namespace
}  // namespace lumora::dressup::testing
