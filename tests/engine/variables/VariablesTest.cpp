/*
 * Checks how variables are built from a definition, looked up, created on demand and evaluated.
 * The definition tests load XML and then call initiateVariables, which fills the system and custom
 * tables; these tables and the list of all nodes in creation order are shared engine state. The
 * remaining tests build nodes directly with Variables::make, wire them through chosenVariables,
 * and check which functions run and how links are taken apart.
 */
#include <gtest/gtest.h>

#include "engine/GameDocument.h"
#include "engine/GameSettings.h"
#include "engine/variables/CustomVariable.h"
#include "engine/variables/CustomVariables.h"
#include "engine/variables/SystemVariable.h"
#include "engine/variables/SystemVariables.h"
#include "engine/variables/Variables.h"
#include "tests/engine/EngineTestSupport.h"

namespace lumora {
namespace {

using VariablesTest = testing::EngineTest;

// Holds deliberate clashes: id 5 twice, one label under ids 10 and 11, a system variable without
// an id, and custom id 2 twice. The tests below depend on the order of these elements.
const char* kDefinition = R"(<xml>
  <systemVariables>
    <systemVariable id="1" label="width" initialValue="1024" type="INT"/>
    <systemVariable id="5" label="first" initialValue="a" type="REAL"/>
    <systemVariable id="5" label="second" initialValue="b" type="STRING"/>
    <systemVariable id="10" label="versionRandomHash" initialValue="x" type="STRING"/>
    <systemVariable id="11" label="versionRandomHash" initialValue="y" type="STRING"/>
    <systemVariable label="noId"/>
  </systemVariables>
  <customVariables>
    <customVariable id="2" label="flag" initialValue="true" type="REAL" subType="s" array="true" arraySize="2"/>
    <customVariable id="2" label="again" initialValue="no"/>
    <customVariable id="0" label="zero" type="BOOLEAN"/>
  </customVariables>
</xml>)";

// Ids and labels settle duplicates in opposite ways: the first element keeps an id, the last one
// keeps a label. The declared types are translated on the way in, INT to INTEGER and REAL to
// NUMBER.
TEST_F(VariablesTest, SystemVariablesByIdAndLabel) {
    load(kDefinition);
    GameSettings::initiateVariables();

    SystemVariable* five = SystemVariables::getSystemVariable(5);
    ASSERT_TRUE(five);
    EXPECT_EQ(five->label, "first");  // the first element with an id wins
    EXPECT_EQ(five->type, "NUMBER");
    EXPECT_EQ(five->returnType, "NUMBER");
    EXPECT_EQ(SystemVariables::getSystemVariable(1)->type, "INTEGER");
    EXPECT_EQ(SystemVariables::getSystemVariableByLabel("second"), nullptr);  // never registered

    // The later of two variables with one label wins the label; both stay reachable by id.
    EXPECT_EQ(SystemVariables::getSystemVariableByLabel("versionRandomHash")->id, 11);
    EXPECT_EQ(SystemVariables::getSystemVariable(10)->currentValue, "x");
    // A missing id attribute is read as 0, and the variable can still be found by its label.
    EXPECT_EQ(SystemVariables::getSystemVariableByLabel("noId")->id, 0);
    EXPECT_EQ(SystemVariables::getSystemVariable(99), nullptr);
    EXPECT_EQ(SystemVariables::getSystemVariable(-1), nullptr);

    // The dropped duplicate is still a node; node order is creation order.
    EXPECT_EQ(SystemVariables::systemVariablesInOrder().size(), 5u);
    // Six elements made six nodes although the ordered table holds five. Position 2 is the third
    // element, the one that lost id 5.
    ASSERT_GE(Variables::size(), 6u);
    EXPECT_EQ(Variables::at(2)->label, "second");
}

TEST_F(VariablesTest, LegacyUpdateAddsVariableElevenOnlyWhenMissing) {
    load(kDefinition);
    GameSettings::initiateVariables();
    GameSettings::legacyUpdate();
    // The search is case-sensitive and includes the closing quote, so the label versionRandomHash
    // does not match; an added initialValue="hash" would.
    EXPECT_EQ(GameDocument::toText(*GameSettings::get().xml).find("hash\""), std::string::npos);

    // Clears the tables filled by the first half, so the second definition starts without variable
    // 11.
    EngineContext::reset();
    load("<xml><systemVariables><systemVariable id=\"1\" label=\"width\"/></systemVariables></xml>");
    GameSettings::initiateVariables();
    GameSettings::legacyUpdate();
    SystemVariable* hash = SystemVariables::getSystemVariableByLabel("versionRandomHash");
    ASSERT_TRUE(hash);
    EXPECT_EQ(hash->id, 11);
    EXPECT_EQ(hash->type, "STRING");
    EXPECT_EQ(hash->currentValue, "hash");
    // The update has to reach the document as well as the table, and the new element goes after
    // the existing ones.
    pugi::xml_node added = GameSettings::get().xml->document_element().child("systemVariables").last_child();
    EXPECT_EQ(GameDocument::toText(added), "<systemVariable id=\"11\" label=\"versionRandomHash\" type=\"STRING\" initialValue=\"hash\" />\n");
}

// For an id that exists, the label and type passed in are ignored. The value replaces both the
// current and the initial one, so 1024 is gone from both.
TEST_F(VariablesTest, SetSystemVariableChangesValueButNotLabel) {
    load(kDefinition);
    GameSettings::initiateVariables();
    SystemVariable* v = SystemVariables::setSystemVariable(1, "other", "STRING", "800");
    EXPECT_EQ(v->label, "width");
    EXPECT_EQ(v->type, "INTEGER");
    EXPECT_EQ(v->currentValue, "800");
    EXPECT_EQ(v->initialValue, "800");
}

// A declared REAL becomes type NUMBER but keeps REAL as its return type, unlike a system variable,
// where both become NUMBER. Id 0 is an ordinary id here.
TEST_F(VariablesTest, CustomVariablesDeclaredAndByReference) {
    load(kDefinition);
    GameSettings::initiateVariables();

    CustomVariable* two = CustomVariables::getCustomVariable(2);
    EXPECT_EQ(two->label, "flag");  // the second element with id 2 changes nothing
    EXPECT_EQ(two->currentValue, "true");
    EXPECT_EQ(two->type, "NUMBER");
    EXPECT_EQ(two->returnType, "REAL");
    EXPECT_EQ(two->subType, "s");
    EXPECT_TRUE(two->isArray);
    EXPECT_EQ(two->arraySize, 2);
    EXPECT_EQ(CustomVariables::getCustomVariable(0)->type, "BOOLEAN");

    // A first reference makes an empty variable that comes last in the creation order.
    CustomVariable* nine = CustomVariables::getCustomVariable(9);
    ASSERT_TRUE(nine);
    EXPECT_EQ(nine->type, "CUSTOMVARIABLE");
    EXPECT_EQ(nine->currentValue, "");
    EXPECT_EQ(CustomVariables::getCustomVariable(9), nine);
    const auto& order = CustomVariables::customVariablesInOrder();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0]->id, 2);
    EXPECT_EQ(order[1]->id, 0);
    EXPECT_EQ(order[2], nine);

    // A negative id gives null and does not create a variable, so the order keeps its three
    // entries.
    EXPECT_EQ(CustomVariables::getCustomVariable(-1), nullptr);
    EXPECT_EQ(order.size(), 3u);
}

TEST_F(VariablesTest, AbsurdIdsCostNothing) {
    // Two billion entries would not fit in memory; the table answers as if it had grown.
    CustomVariable* far = CustomVariables::getCustomVariable(2000000000);
    ASSERT_TRUE(far);
    EXPECT_EQ(far->id, 2000000000);
    EXPECT_EQ(CustomVariables::getCustomVariable(2000000000), far);
    // The find call only looks and creates nothing, which is why the neighbouring id stays null
    // and the order below holds a single variable.
    EXPECT_EQ(CustomVariables::findCustomVariable(1999999999), nullptr);
    EXPECT_EQ(CustomVariables::customVariablesInOrder().size(), 1u);
}

// A content node stand-in: the kind and a function that counts its calls.
class FakeContent : public VariableBase {
public:
    FakeContent(ContentKind kind, int* calls) : kind_(kind), calls_(calls) {
        // Serves only as a mark that a function is set. The object is not a FunctionBase, so the
        // pointer must never be followed; the override below does not use it.
        chosenFunction = reinterpret_cast<FunctionBase*>(this);  // any non-null function
    }
    ContentKind contentKind() const override { return kind_; }
    // Counts into an int owned by the test, so nodes may share a counter, as the two value nodes
    // below do. The counter has to outlive any run of the node.
    bool executeChosenFunction() override {
        ++*calls_;
        currentValue = "ran";
        return true;
    }

private:
    ContentKind kind_;
    int* calls_;
};

// The number given to run is the depth, 0 being the top. Running the outer action visits its
// arguments before its own function: the value runs, the empty slot is skipped, the literal has no
// function, and the nested action is walked for its argument without being executed itself.
TEST_F(VariablesTest, EvaluationWalkRunsValuesFirstAndNoNestedAction) {
    int actionCalls = 0, valueCalls = 0, innerActionCalls = 0;
    auto* value = Variables::make<FakeContent>(VariableBase::ContentKind::Value, &valueCalls);
    auto* innerAction = Variables::make<FakeContent>(VariableBase::ContentKind::Action, &innerActionCalls);
    auto* innerValue = Variables::make<FakeContent>(VariableBase::ContentKind::Value, &valueCalls);
    innerAction->chosenVariables = {innerValue, nullptr};
    auto* action = Variables::make<FakeContent>(VariableBase::ContentKind::Action, &actionCalls);
    auto* literal = Variables::make<VariableBase>();
    action->chosenVariables = {value, nullptr, literal, innerAction};

    EXPECT_TRUE(action->run(0));
    EXPECT_EQ(actionCalls, 1);
    EXPECT_EQ(valueCalls, 2);       // both values, the nested action's argument included
    EXPECT_EQ(innerActionCalls, 0);  // an action below the top never executes
    // Depth 1 keeps this action from executing, yet its argument is evaluated again, which takes
    // valueCalls from 2 to 3.
    EXPECT_FALSE(innerAction->run(1));

    // Without a function the walk still evaluates the arguments, then gives false.
    auto* bare = Variables::make<VariableBase>();
    bare->chosenVariables = {value};
    EXPECT_FALSE(bare->run(0));
    // Two calls from the first walk, one from running the nested action at depth 1, and one from
    // this walk.
    EXPECT_EQ(valueCalls, 4);
}

TEST_F(VariablesTest, ReferenceIndirectionAndLinks) {
    auto* a = Variables::make<VariableBase>();
    auto* b = Variables::make<VariableBase>();
    // A node stands for itself until currentVariableBase points to another one, and does so again
    // once that is cleared.
    EXPECT_EQ(a->getVariableBase(), a);
    a->currentVariableBase = b;
    EXPECT_EQ(a->getVariableBase(), b);
    a->currentVariableBase = nullptr;
    EXPECT_EQ(a->getVariableBase(), a);

    a->addFoward(b);
    a->addFoward(b);
    a->chosenVariables = {b, nullptr, b};
    // One call removes both forward entries for b. Its argument slots are set to null rather than
    // erased, so the vector keeps its length and the other arguments would keep their positions.
    a->removeForward(b);
    EXPECT_TRUE(a->forward.empty());
    EXPECT_EQ(a->chosenVariables, (std::vector<VariableBase*>{nullptr, nullptr, nullptr}));
    EXPECT_EQ(b->back.size(), 2u);  // the child's back links are left alone
}

}  // namespace
}  // namespace lumora
