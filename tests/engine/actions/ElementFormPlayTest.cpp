/*
 * Checks that trigger content plays the same whether it is written as coded text or as nested
 * elements. One script exists in both forms, and the parameterised test boots each, runs trigger 1
 * and compares the same four results. Actions are decoded at boot and can be decoded again with
 * setup(), which must not alter how they play. A separate case covers what only the element form
 * allows: literals with separator characters, and unresolved nested nodes that keep their place.
 */
#include <gtest/gtest.h>

#include "engine/Convert.h"
#include "engine/complexcodes/Action.h"
#include "engine/menus/ItemBase.h"
#include "engine/variables/CustomVariable.h"
#include "engine/variables/CustomVariables.h"
#include "tests/engine/functions/BuiltinFixture.h"

namespace lumora::testing {
namespace {

// One script written in both forms of trigger content: it computes a sum, tests it, joins two
// texts in the chosen branch and moves an item.
const char* kCoded = R"(<game><menus><menu id="1" startup="true"><item id="4" type="rectangle"/></menu></menus>
  <triggers>
    <trigger id="1">
      <action complexCode="action[setVariable, @1, value[realMath, 1.5, +, 2.25]]"/>
      <action complexCode="action[ifThenElse, condition[numberCompare, @1, &gt;, 3], action[setVariable, @2, value[concatString, a, b]], action[setVariable, @2, no]]"/>
      <action complexCode="action[moveMenuItem, !4, @1, value[convertRealToInt, @1]]"/>
    </trigger>
  </triggers></game>)";

// Child elements stand for the arguments in document order, after chosenFunction. customVariableId
// 1 corresponds to @1 and menuItemId 4 to !4 in the coded text, so an edit to one script needs the
// same edit in the other.
const char* kElements = R"(<game><menus><menu id="1" startup="true"><item id="4" type="rectangle"/></menu></menus>
  <triggers newSystem="true">
    <trigger id="1">
      <action><chosenFunction>setVariable</chosenFunction><customVariableId>1</customVariableId>
        <value><chosenFunction>realMath</chosenFunction><simpleValue>1.5</simpleValue><simpleValue>+</simpleValue><simpleValue>2.25</simpleValue></value>
      </action>
      <action><chosenFunction>ifThenElse</chosenFunction>
        <condition><chosenFunction>numberCompare</chosenFunction><customVariableId>1</customVariableId><simpleValue>&gt;</simpleValue><simpleValue>3</simpleValue></condition>
        <action><chosenFunction>setVariable</chosenFunction><customVariableId>2</customVariableId>
          <value><chosenFunction>concatString</chosenFunction><simpleValue>a</simpleValue><simpleValue>b</simpleValue></value></action>
        <action><chosenFunction>setVariable</chosenFunction><customVariableId>2</customVariableId><simpleValue>no</simpleValue></action>
      </action>
      <action><chosenFunction>moveMenuItem</chosenFunction><menuItemId>4</menuItemId><customVariableId>1</customVariableId>
        <value><chosenFunction>convertRealToInt</chosenFunction><customVariableId>1</customVariableId></value></action>
    </trigger>
  </triggers></game>)";

class BothForms : public BuiltinFixture, public ::testing::WithParamInterface<const char*> {
protected:
    // Collects everything the script writes, as text: variables 1 and 2, then the x and y of item
    // 4. A difference in any of them shows up in a single comparison.
    std::vector<std::string> outcome() {
        ItemBase* item = EngineContext::current().items.at(4);
        return {CustomVariables::getCustomVariable(1)->currentValue, CustomVariables::getCustomVariable(2)->currentValue,
                Convert::toText(item->display->x()), Convert::toText(item->display->y())};
    }
};

TEST_P(BothForms, PlayAlikeAndAgainAfterDecodingAgain) {
    boot(GetParam());
    Trigger* trigger = Triggers::getTrigger(1);
    // Checked before use because the comparisons below assume that all three actions were read.
    ASSERT_EQ(trigger->actions.size(), 3u);
    for (Action* a : trigger->actions) EXPECT_TRUE(a->decifered);
    // Traced: 1.5 + 2.25 gives 3.75 in variable 1; 3.75 > 3 picks the first branch, which joins a
    // and b into ab; item 4 then moves to x 3.75 and to y 3, the whole part of 3.75.
    const std::vector<std::string> expected{"3.75", "ab", "3.75", "3"};
    trigger->runEvent();
    EXPECT_EQ(outcome(), expected);

    // A second initiation and a fresh decode of every action change nothing in how it plays.
    GameSettings::initiate(false);
    for (Action* a : trigger->actions) a->setup();
    // Emptied so that ab can only come from the second run and is not left over from the first.
    CustomVariables::getCustomVariable(2)->currentValue.clear();
    trigger->runEvent();
    EXPECT_EQ(outcome(), expected);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Names the two instances by position, since the scripts themselves are too long to serve as test
// names. The order has to match the Values list.
INSTANTIATE_TEST_SUITE_P(Forms, BothForms, ::testing::Values(kCoded, kElements),
                         [](const auto& info) { return info.index == 0 ? "ComplexCodes" : "Elements"; });

// In the element form a literal is the element's whole text and a nested node that found no
// function still fills its position.
class ElementFormPlay : public BuiltinFixture {};

TEST_F(ElementFormPlay, LiteralsAreWholeAndUnknownBranchesStillFillTheirSlot) {
    // The literal holds a comma and brackets, which separate arguments in the coded form but are
    // plain characters here. The unknown action still takes the third position of ifAndThenElse,
    // so the test-log action stays fourth and is not moved into the place of the first branch.
    boot(R"(<game><menus><menu id="1" startup="true"/></menus><triggers newSystem="true">
      <trigger id="1">
        <action><chosenFunction>setVariable</chosenFunction><customVariableId>1</customVariableId>
          <value><chosenFunction>concatString</chosenFunction><simpleValue>a, [b]</simpleValue><simpleValue>!=</simpleValue></value></action>
        <action><chosenFunction>ifAndThenElse</chosenFunction><simpleValue>true</simpleValue><simpleValue>true</simpleValue>
          <action><chosenFunction>no-such-action</chosenFunction></action>
          <action><chosenFunction>test-log</chosenFunction><simpleValue>else ran</simpleValue></action></action>
      </trigger></triggers></game>)");
    Triggers::getTrigger(1)->runEvent();
    EXPECT_EQ(CustomVariables::getCustomVariable(1)->currentValue, "a, [b]!=");  // the definition reader trims text content
    // One line shows that the fourth argument ran and that the unresolved one before it caused no
    // extra output.
    EXPECT_EQ(log, std::vector<std::string>{"else ran"});
}

}  // namespace
}  // namespace lumora::testing
