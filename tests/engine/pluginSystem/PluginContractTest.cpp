/*
 * Checks how plug-ins take part in an engine run: the XML document they are given, the
 * after-preloader pass, the items they may supply and the factories that create them. A plug-in
 * joins the loaded list when PlayerPluginInterfacer::create makes it, and the after-preloader pass
 * follows the order of creation. The fixture has already made one plug-in, so call orders and list
 * sizes start with that one. The tests drive the engine through the hooks of EngineContext and
 * then look at what the plug-ins recorded.
 */
#include <gtest/gtest.h>

#include "engine/Library.h"
#include "engine/menus/ItemBase.h"
#include "engine/menus/Menu.h"
#include "engine/menus/Menus.h"
#include "engine/variables/Variables.h"
#include "tests/engine/events/ScriptFixture.h"

namespace lumora::testing {
namespace {

class PluginContract : public ScriptFixture {};

// Answers for items of one type attribute with an item of its own, and for nothing else.
class ItemPlugin : public TestPlugin {
public:
    explicit ItemPlugin(std::string kind) : kind_(std::move(kind)) {}
    ItemBase* loadItem(pugi::xml_node element) override {
        // pugixml reads a missing attribute as an empty text, so an element without a type is
        // declined too, unless kind_ is itself empty.
        if (element.attribute("type").value() != kind_) return nullptr;
        made.push_back(Variables::make<ItemBase>(element));
        return made.back();
    }
    // The items handed out, oldest first, so that a test can compare pointers with the menu's own
    // list and count the answers given.
    std::vector<ItemBase*> made;

private:
    std::string kind_;
};

TEST_F(PluginContract, DataDocumentComesFromTheLibraryOrIsAnEmptyXmlRoot) {
    auto* unnamed = PlayerPluginInterfacer::create<TestPlugin>();
    EXPECT_EQ(unnamed->_pluginName, "default");
    ASSERT_NE(unnamed->xml, nullptr);
    EXPECT_STREQ(unnamed->xml->document_element().name(), "xml");
    EXPECT_FALSE(unnamed->xml->document_element().first_child());

    std::string text = "<data><doll id=\"1\"/></data>";
    // The name given to create selects the folder below plugins/, and the test reads xml straight
    // after create, so the bytes must be in the library first.
    Library::setByteArray("plugins/doll/plugin-data.xml", std::make_shared<rt::Bytes>(text.begin(), text.end()));
    auto* doll = PlayerPluginInterfacer::create<TestPlugin>("doll");
    EXPECT_STREQ(doll->xml->document_element().name(), "data");
    EXPECT_TRUE(doll->xml->document_element().child("doll"));
    // Malformed bytes give the empty document too.
    Library::setByteArray("plugins/bad/plugin-data.xml", std::make_shared<rt::Bytes>(3, 'x'));
    EXPECT_STREQ(PlayerPluginInterfacer::create<TestPlugin>("bad")->xml->document_element().name(), "xml");
}

TEST_F(PluginContract, EveryInitiationCallsAfterPreloaderInLoadOrder) {
    std::vector<std::string> calls;
    plugin->onAfterPreloader = [&] { calls.push_back("test"); };
    auto* second = PlayerPluginInterfacer::create<TestPlugin>();
    second->onAfterPreloader = [&] {
        // The size is 2 only in the first pass: the fixture's plug-in and this one. The third
        // plug-in raises it to 3, so the second pass makes no fourth.
        calls.push_back("second");
        // A plug-in made during the pass is called in the same pass.
        if (PlayerPluginInterfacer::pluginsLoaded().size() == 2)
            PlayerPluginInterfacer::create<TestPlugin>()->onAfterPreloader = [&] { calls.push_back("third"); };
    };
    EngineContext::current().hooks().afterPreloader();
    EngineContext::current().hooks().afterPreloader();
    EXPECT_EQ(calls, (std::vector<std::string>{"test", "second", "third", "test", "second", "third"}));
}

TEST_F(PluginContract, FunctionsFilledInAfterPreloaderDecodeFromThatInitiation) {
    // First initiation: the function does not exist yet, and reports stay quiet.
    ComplexCodes::setFirstTry(true);
    // Two things are missing here: the function late-act and a node of type LATE_NODE with id 1.
    // The node stays undecoded until both exist.
    auto* node = decoded<Action>("action[late-act, ^LATE_NODE@1]");
    auto* late = PlayerPluginInterfacer::create<TestPlugin>();
    late->onAfterPreloader = [late] {
        late->actionFunctions["late-act"] = Functions::create<TableFunction>("ACTION", "late-act", "", "{0}", "ACTION");
        // The hook may run once per initiation. Assigning the table entry again just replaces it,
        // but making the node again would add a second LATE_NODE with id 1, so the flag limits
        // that to the first call.
        if (!late->hasLoadedIntoSystem) {
            late->hasLoadedIntoSystem = true;
            auto* piece = Variables::make<VariableBase>();
            piece->type = "LATE_NODE";
            piece->id = 1;
        }
    };
    EXPECT_FALSE(node->decifered);
    EXPECT_TRUE(errors.empty());
    // Second initiation: the hook registers the function and its node; the decode-all pass then
    // finds both.
    EngineContext::current().hooks().afterPreloader();
    // The hook only registers things; calling setup by hand is what makes this one node try its
    // code again.
    node->setup();
    EXPECT_TRUE(node->decifered);
    EXPECT_EQ(node->chosenVariables[0]->type, "LATE_NODE");
}

TEST_F(PluginContract, TheLastPluginAnsweringForAnItemWinsOverEarlierOnesAndBuiltIns) {
    auto* early = PlayerPluginInterfacer::create<ItemPlugin>("rectangle");
    auto* late = PlayerPluginInterfacer::create<ItemPlugin>("rectangle");
    auto* dolls = PlayerPluginInterfacer::create<ItemPlugin>("doll");
    pugi::xml_document doc;
    doc.load_string(R"(<menu id="1"><item id="1" type="rectangle"/><item id="2" type="doll"/>
                       <item id="3" type="text"/><item id="4" type="unknown"/></menu>)");
    Menu* menu = Menus::loadMenu(doc.first_child());
    ASSERT_EQ(menu->itemsInOrder.size(), 3u);  // no kind knows "unknown"
    ASSERT_EQ(late->made.size(), 1u);
    EXPECT_EQ(menu->itemsInOrder[0], late->made[0]);
    EXPECT_EQ(early->made.size(), 1u);  // asked too, but a later answer wins
    EXPECT_EQ(menu->itemsInOrder[1], dolls->made[0]);
    EXPECT_EQ(menu->itemsInOrder[2]->id, 3);  // the built-in kind stands when no plug-in answers
}

TEST_F(PluginContract, CreatePluginUsesTheRegisteredFactory) {
    int made = 0;
    ScriptHooks::setPluginFactory(EngineHooks::Plugin::AudioManager, [&] {
        ++made;
        PlayerPluginInterfacer::create<TestPlugin>("audio");
    });
    EngineContext::current().hooks().createPlugin(EngineHooks::Plugin::AudioManager);
    EngineContext::current().hooks().createPlugin(EngineHooks::Plugin::DressUp);  // none registered
    // The factory holds a reference to the local counter, so it is removed before the test ends,
    // and ahead of the ASSERT below that could return early.
    ScriptHooks::setPluginFactory(EngineHooks::Plugin::AudioManager, nullptr);
    EXPECT_EQ(made, 1);
    // The fixture's plug-in and the audio one; the DressUp request added nothing.
    ASSERT_EQ(PlayerPluginInterfacer::pluginsLoaded().size(), 2u);
    EXPECT_EQ(PlayerPluginInterfacer::pluginsLoaded().back()->_pluginName, "audio");
}

}  // namespace
}  // namespace lumora::testing
