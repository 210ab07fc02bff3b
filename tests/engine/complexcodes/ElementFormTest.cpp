/*
 * Checks content written as child elements instead of complex code text: children resolve by
 * element name and fill positions in the order they are written. Nodes are built from parsed XML,
 * set up, then inspected for their function, positions and decoded flag, and some are run to see
 * what reaches the log. Several rules differ from the text notation, such as which duplicate is
 * picked, when a node counts as decoded and the absence of error reports. The final tests tie both
 * forms together by showing that events, menus and items are reached alike.
 */
#include <gtest/gtest.h>

#include "engine/complexcodes/Event.h"
#include "engine/complexcodes/Value.h"
#include "engine/menus/ItemBase.h"
#include "engine/menus/Menu.h"
#include "engine/menus/Menus.h"
#include "engine/variables/CustomVariable.h"
#include "engine/variables/CustomVariables.h"
#include "tests/engine/events/ScriptFixture.h"

namespace lumora::testing {
namespace {

// Content written as child elements, and the menus and items references reach in both forms.
class ElementForm : public ScriptFixture {
protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        // Selects the element form for the nodes built here; the last test switches it off again
        // to decode text.
        EngineContext::current().settings.useNewTriggers = true;
    }
    // Builds a top-level node of the element's kind from XML text kept alive by the fixture.
    template <class Node>
    Node* fromXml(const std::string& text) {
        auto doc = std::make_shared<pugi::xml_document>();
        EXPECT_TRUE(GameDocument::parseInto(*doc, text));
        // The node holds a handle into this document and reads its children again on a later
        // setup, so the document has to outlive the helper. Holding it by shared pointer also
        // keeps it in place when the vector grows.
        docs.push_back(doc);
        auto* node = Variables::make<Node>(doc->document_element());
        node->setup();
        return node;
    }
    std::vector<std::shared_ptr<pugi::xml_document>> docs;
};

// Six children give five positions: the function name stands second but is skipped, so the literal
// after it lands at index 1. The variable, plug-in node, trigger and nested value fill the others
// in written order.
TEST_F(ElementForm, ResolvesChildrenByNameInPositionOrder) {
    auto* first = Variables::make<PluginNode>("SORRELBYAUDIOMANAGER_AUDIO", 2);
    auto* last = Variables::make<PluginNode>("SORRELBYAUDIOMANAGER_AUDIO", 2);
    auto* node = fromXml<Action>(R"(<action>
        <customVariableId>7</customVariableId>
        <chosenFunction>test-raise</chosenFunction>
        <simpleValue>!=</simpleValue>
        <SORRELBYAUDIOMANAGER_AUDIO>2</SORRELBYAUDIOMANAGER_AUDIO>
        <triggerId>30</triggerId>
        <value><chosenFunction>concatString</chosenFunction><simpleValue>a</simpleValue><simpleValue>b</simpleValue></value>
      </action>)");
    EXPECT_TRUE(node->decifered);
    EXPECT_EQ(node->chosenFunction, plugin->actionFunctions["test-raise"]);
    ASSERT_EQ(node->chosenVariables.size(), 5u);  // "chosenFunction" takes no position
    EXPECT_EQ(node->chosenVariables[0], CustomVariables::getCustomVariable(7));
    EXPECT_EQ(CustomVariables::getCustomVariable(7)->label, "");  // no label taken in this form
    EXPECT_EQ(node->chosenVariables[1]->currentValue, "!=");     // a literal, not a reference
    // The opposite of the text notation, where ^type@id takes the first match. Content that moves
    // from one form to the other can therefore reach a different node when ids repeat.
    EXPECT_EQ(node->chosenVariables[2], last);                   // the last node of type and id
    EXPECT_NE(node->chosenVariables[2], first);
    EXPECT_EQ(node->chosenVariables[3], Triggers::getTrigger(30));
    auto* value = dynamic_cast<Value*>(node->chosenVariables[4]);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->type, "STRING");
    EXPECT_EQ(value->chosenVariables.size(), 2u);
    EXPECT_TRUE(errors.empty());
}

// A node needs a function, enough arguments for it and no empty position; setVariable with one
// trigger fails on the count. A nested node that failed to decode still fills its place here,
// whereas in complex code it fails its parent too. Literals are not split, so "a, b" is one
// argument and textComparison has its two.
TEST_F(ElementForm, CountsDecodedOnlyWithAFunctionAndNoEmptyPosition) {
    struct Case {
        const char* xml;
        bool decoded;
    } cases[] = {
        {"<action><customVariableId>1</customVariableId></action>", false},  // no function
        {"<action><chosenFunction>changeMenu</chosenFunction><chosenFunction>x</chosenFunction>"
         "<triggerId>1</triggerId></action>", false},  // two names make one unknown key
        {"<action><chosenFunction>changeMenu</chosenFunction><menuItemId>5</menuItemId></action>", false},
        {"<action><chosenFunction>changeMenu</chosenFunction><NO_SUCH_TYPE>1</NO_SUCH_TYPE></action>", false},
        {"<action><chosenFunction>setVariable</chosenFunction><triggerId>1</triggerId></action>", false},
        // a nested node that is itself undecoded still fills its position
        {"<action><chosenFunction>runTrigger</chosenFunction><value><chosenFunction>nope</chosenFunction></value></action>",
         true},
        {"<condition><chosenFunction>textComparison</chosenFunction><simpleValue>a</simpleValue>"
         "<simpleValue>a, b</simpleValue></condition>", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        std::string text = c.xml;
        // The two branches build different node types, and the conditional operator needs a common
        // one, hence the cast to the base.
        VariableBase* node = text.rfind("<condition", 0) == 0 ? static_cast<VariableBase*>(fromXml<Condition>(text))
                                                               : fromXml<Action>(text);
        EXPECT_EQ(node->decifered, c.decoded);
    }
    EXPECT_TRUE(errors.empty());  // the element form reports nothing
}

// A node names its function with one "chosenFunction" child; with more it has none, even when
// their texts run together spell a function's key.
TEST_F(ElementForm, MoreThanOneFunctionNameNamesNoFunction) {
    // "test-" and "log" would join into the real key test-log and must still name nothing. An
    // empty second element counts as a second name as well, so the third row fails although its
    // first name is valid.
    struct Case {
        const char* names;
        bool found;
    } cases[] = {
        {"<chosenFunction>test-log</chosenFunction>", true},
        {"<chosenFunction>test-</chosenFunction><chosenFunction>log</chosenFunction>", false},
        {"<chosenFunction>test-log</chosenFunction><chosenFunction></chosenFunction>", false},
        {"<chosenFunction>te</chosenFunction><chosenFunction>st-</chosenFunction><chosenFunction>log</chosenFunction>",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names);
        log.clear();
        auto* node = fromXml<Action>(std::string("<action>") + c.names + "<simpleValue>x</simpleValue></action>");
        EXPECT_EQ(node->decifered, c.found);
        EXPECT_EQ(node->chosenVariables.size(), 1u);  // the names take no position
        EXPECT_EQ(node->chosenFunction, c.found ? plugin->actionFunctions["test-log"] : nullptr);
        // The failed lookup is recorded on the node even though nothing is reported, together with
        // the kind of function that was wanted.
        EXPECT_EQ(node->shouldHaveFunction, !c.found);
        EXPECT_EQ(node->shouldHaveFunctionType, c.found ? "" : "action");
        // Without a function, running the node must do nothing, so the log stays empty.
        node->run(0);
        EXPECT_EQ(log, c.found ? std::vector<std::string>{"x"} : std::vector<std::string>{});
    }
    EXPECT_TRUE(errors.empty());
}

// A child named after a content type would find the node itself (content ids are all -1), and
// running the node would run itself without end; such a child finds nothing.
TEST_F(ElementForm, AChildNamingAContentTypeFindsNoContentNode) {
    // Built first so that a lookup of type ACTION with id -1 has another candidate besides the
    // node under test; neither may be found.
    auto* earlier = fromXml<Action>("<action><chosenFunction>test-log</chosenFunction><simpleValue>x</simpleValue></action>");
    auto* node = fromXml<Action>("<action><chosenFunction>test-log</chosenFunction><ACTION>-1</ACTION></action>");
    EXPECT_EQ(earlier->type, "ACTION");
    EXPECT_EQ(earlier->id, -1);
    EXPECT_FALSE(node->decifered);
    EXPECT_TRUE(node->chosenVariables.empty());
    // The function was found although its argument was not, so the node still runs once and logs
    // the empty position.
    node->run(0);
    EXPECT_EQ(log, std::vector<std::string>{"<none>"});
}

TEST_F(ElementForm, DecodingAgainReplacesResolvedPositionsAndKeepsTheRest) {
    auto* node = fromXml<Action>(
        "<action><chosenFunction>setVariable</chosenFunction><menuItemId>5</menuItemId>"
        "<simpleValue>v</simpleValue></action>");
    // Item 5 does not exist yet, so position 0 is empty while the literal already sits at index 1.
    EXPECT_FALSE(node->decifered);
    VariableBase* literal = node->chosenVariables[1];
    pugi::xml_document itemDoc;
    itemDoc.load_string(R"(<item id="5" type="rectangle"/>)");
    // Creating the node is enough to make it findable by id, so the next setup can fill the empty
    // position.
    auto* item = Variables::make<ItemBase>(itemDoc.first_child());
    node->setup();
    EXPECT_TRUE(node->decifered);
    EXPECT_EQ(node->chosenVariables[0], item);
    EXPECT_NE(node->chosenVariables[1], literal);  // a new literal is built every time
}

TEST_F(ElementForm, EventElementsMatchLikeComplexCodes) {
    loadDefinition(R"(<game><triggers newSystem="true">
        <trigger id="3"><event><chosenFunction>systemVariableChange</chosenFunction><customVariableId>2</customVariableId></event>
          <action><chosenFunction>test-log</chosenFunction><simpleValue>changed</simpleValue></action></trigger>
      </triggers></game>)");
    Triggers all;
    // The event name is the function's upper-case name, not the key used in the XML. The variable
    // passed is the same node that the event's child resolved to, and that makes the trigger
    // match.
    Events::runEvent("SYSTEMVARIABLECHANGE", CustomVariables::getCustomVariable(2));
    EXPECT_EQ(log, std::vector<std::string>{"changed"});
}

TEST_F(ElementForm, MenusAndItemsResolveInBothForms) {
    pugi::xml_document doc;
    doc.load_string(R"(<defs><menu id="2" label="title"/><item id="22" type="rectangle"/></defs>)");
    // The menu and the item have to exist before either action is decoded, since neither form
    // accepts an unknown id for them.
    Menu* menu = Menus::loadMenu(doc.first_child().child("menu"));
    auto* item = Variables::make<ItemBase>(doc.first_child().child("item"));
    auto* element = fromXml<Action>("<action><chosenFunction>setVisibility</chosenFunction>"
                                    "<menuItemId>22</menuItemId><menuId>2</menuId></action>");
    // The element node is already decoded at this point; the switch affects the text decoded next,
    // which lets one test hold a node of each form.
    EngineContext::current().settings.useNewTriggers = false;
    auto* coded = decoded<Action>("action[setVisibility, !22, %2]");
    for (VariableBase* node : {static_cast<VariableBase*>(element), static_cast<VariableBase*>(coded)}) {
        EXPECT_TRUE(node->decifered);
        ASSERT_EQ(node->chosenVariables.size(), 2u);
        // Positions follow the written order, item first and menu second, and both forms must
        // reach the very same nodes, not equal copies.
        EXPECT_EQ(node->chosenVariables[0], item);
        EXPECT_EQ(node->chosenVariables[1], menu);
    }
}

}  // namespace
}  // namespace lumora::testing
