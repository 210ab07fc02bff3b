/*
 * Checks how trigger elements become Trigger nodes: which ones each walk takes, how ids, labels
 * and folders are read, and how a trigger known only by reference is filled later. Constructing a
 * Triggers walks the current document, so loadDefinition must come first. The loaded triggers
 * outlive that object, and a later walk adds to them.
 */
#include <gtest/gtest.h>

#include "tests/engine/events/ScriptFixture.h"

namespace lumora::testing {
namespace {

class TriggerWalk : public ScriptFixture {};

const char* kFolders = R"(<game><triggers>
    <trigger id="1" runOnStartup="true" label="start"/>
    <triggerCategory><triggerCategory><triggerCategory>
        <trigger id="3" runOnStartup="true"/>
    </triggerCategory></triggerCategory>
    <trigger id="4" runOnStartup="yes"/></triggerCategory>
    <trigger id="5" triggerCategoryId="8"/>
    <trigger id="-2"/>
    <trigger label="no id"/>
    <trigger id="5" label="second five"/>
    <note id="6"/>
  </triggers></game>)";

// Lists the ids of triggers that have an element. Those that exist only through a lookup or a
// reference have an empty node and are left out.
std::vector<int> loadedIds() {
    std::vector<int> ids;
    for (auto [id, trigger] : Triggers::triggers())
        if (trigger->node) ids.push_back(id);
    return ids;
}

TEST_F(TriggerWalk, StartupWalkLoadsOnlyTriggersMarkedTrueAtAnyFolderDepth) {
    loadDefinition(kFolders);
    Triggers startup(true);
    // Trigger 3 lies three folders deep and still loads; trigger 4 is marked "yes", which does not
    // count as true.
    EXPECT_EQ(loadedIds(), (std::vector<int>{1, 3}));
    EXPECT_TRUE(Triggers::getTrigger(3)->runOnStartup);

    // The full walk adds the rest; those loaded first keep their element and content.
    pugi::xml_node first = Triggers::getTrigger(1)->node;
    Triggers all;
    EXPECT_EQ(loadedIds(), (std::vector<int>{0, 1, 3, 4, 5}));
    EXPECT_EQ(Triggers::getTrigger(1)->node, first);
    EXPECT_FALSE(Triggers::getTrigger(4)->runOnStartup);
}

TEST_F(TriggerWalk, AppliesTheFirstElementPerIdAndLabelsUnlabelledTriggers) {
    loadDefinition(kFolders);
    Triggers all;
    Trigger* five = Triggers::getTrigger(5);
    // The first of the two elements with id 5 has no label, so one is built from the id; "second
    // five" is not applied.
    EXPECT_EQ(five->label, "$5 ");
    EXPECT_EQ(five->triggerCategoryId, 8);
    EXPECT_EQ(five->type, "TRIGGER");
    EXPECT_EQ(Triggers::getTrigger(1)->label, "start");
    // A trigger element without an id is trigger 0; a negative id is not loaded.
    EXPECT_EQ(Triggers::getTrigger(0)->label, "no id");
    EXPECT_EQ(Triggers::getTrigger(-2), nullptr);
}

TEST_F(TriggerWalk, AReferencedTriggerExistsEmptyUntilItsElementComes) {
    auto* run = decoded<Action>("action[runTrigger, $12]");
    Trigger* twelve = Triggers::getTrigger(12);
    ASSERT_EQ(run->chosenVariables.size(), 1u);
    EXPECT_EQ(run->chosenVariables[0], twelve);
    EXPECT_TRUE(twelve->events.empty());
    twelve->runEvent();  // empty: does nothing

    loadDefinition(R"(<game><triggers><trigger id="12"><action complexCode="action[test-log, x]"/></trigger></triggers></game>)");
    Triggers all;
    // Loading fills the existing trigger, so pointers taken earlier, such as the one the action
    // holds, stay good.
    EXPECT_EQ(Triggers::getTrigger(12), twelve);
    twelve->runEvent();
    EXPECT_EQ(log, (std::vector<std::string>{"x"}));
    // A huge id creates one trigger, not a table of that size.
    EXPECT_NE(Triggers::getTrigger(2000000000), nullptr);
}

}  // namespace
}  // namespace lumora::testing
