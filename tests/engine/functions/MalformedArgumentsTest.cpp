/*
 * Executes every registered action, condition and value with argument lists that mix nulls, odd
 * texts and real game nodes, and passes when no call crashes. The fixture first boots a small game
 * so that the arguments can include live menus, items, a trigger and a variable. Stored objects go
 * to a temporary folder and links to a recording opener for the length of each test. Results are
 * not examined, so the test says nothing about what a function answers.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/events/Trigger.h"
#include "engine/events/Triggers.h"
#include "engine/menus/ItemBase.h"
#include "engine/menus/Menu.h"
#include "engine/variables/CustomVariable.h"
#include "engine/menus/Items.h"
#include "engine/menus/Menus.h"
#include "engine/variables/CustomVariables.h"
#include "runtime/storage/SharedObjectStore.h"
#include "runtime/system/SystemPorts.h"
#include "tests/engine/functions/BuiltinFixture.h"

namespace lumora::testing {
namespace {

namespace fs = std::filesystem;

// The ids match those looked up in fillers(). Dropping an item here would not fail the test; its
// slot would just become one more null argument.
const char* kGame = R"(<game>
  <customVariables><customVariable id="1" label="v" type="STRING" initialValue="x"/></customVariables>
  <menus>
    <menu id="1" label="title" startup="true">
      <item id="1" type="text" x="10" y="20" text="Hello"/>
      <item id="2" type="bitmap" width="30" height="40" fillColor="0xff00ff00"/>
      <item id="3" type="rectangle" x="5" y="6"/>
      <item id="4" type="image" src="missing.png"/>
      <item id="6" type="preloader" width="10" height="2"/>
    </menu>
    <menu id="2" label="play"/>
  </menus>
  <triggers><trigger id="14"><action complexCode="action[test-log, fourteen]"/></trigger></triggers></game>)";

// Every built-in action, condition and value run with argument lists a definition can produce
// but no template asks for: missing and empty slots, nodes of the wrong kind, texts that are not
// numbers or are absurdly large. None of them may crash; they refuse or do something harmless.
class MalformedArguments : public BuiltinFixture {
protected:
    void SetUp() override {
        BuiltinFixture::SetUp();
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder = fs::temp_directory_path() / ("wob-malformed-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        // The store and the link opener are replaced before the game boots, so that whatever boots
        // or runs later uses the replacements.
        rt::SharedObjectStore::setCurrent(std::make_shared<rt::SharedObjectStore>(folder));
        rt::SystemPorts::setLinkOpener(std::make_shared<rt::RecordingLinkOpener>());
        boot(kGame);
    }
    void TearDown() override {
        // The base fixture shuts down while the replacements are still installed. The folder goes
        // last, after the store built on it has been unset.
        BuiltinFixture::TearDown();
        rt::SystemPorts::reset();
        rt::SharedObjectStore::setCurrent(nullptr);
        fs::remove_all(folder);
    }

    // One argument of each sort a slot can hold.
    std::vector<VariableBase*> fillers() {
        // Call this only after boot, since the menu, items, trigger and variable come from the
        // loaded game. Two thousand million still fits a signed 32-bit integer, but doubling it
        // does not, and 1e999999999 is beyond the range of a double.
        return {nullptr,
                lit(""),
                absent(),
                lit("NaN"),
                lit("-2000000000"),
                lit("2000000000"),
                lit("1e999999999"),
                lit("0x"),
                lit("true"),
                Menus::getMenu(1),
                Items::getItem(1),
                Items::getItem(2),
                Items::getItem(3),
                Items::getItem(4),
                Items::getItem(6),
                Triggers::getTrigger(14),
                CustomVariables::getCustomVariable(1)};
    }

    fs::path folder;
};

TEST_F(MalformedArguments, NoBuiltinFunctionCrashesOnAnyMixOfSlots) {
    std::vector<FunctionBase*> builtins;
    // Functions of other builder types, such as events, are left out. Collecting the pointers
    // first also keeps the loop below independent of changes to the registry during a call.
    for (FunctionBase* f : Functions::functions())
        if (f->builderType == "ACTION" || f->builderType == "CONDITION" || f->builderType == "VALUE")
            builtins.push_back(f);
    // Guards against passing on a registry that is empty or only partly filled.
    ASSERT_GT(builtins.size(), 50u);
    const std::vector<VariableBase*> kinds = fillers();
    const size_t n = kinds.size();
    for (FunctionBase* f : builtins) {
        SCOPED_TRACE(f->complexFunctionPre);
        // A function without slots still gets one argument, which also covers lists longer than
        // its template asks for.
        const size_t arity = static_cast<size_t>(std::max(f->amountOfVariables(), 1));
        VariableBase* node = lit("");
        // An empty list is shorter than most templates expect, and the second call also takes away
        // the node.
        f->execute(node, {});
        f->execute(nullptr, {});
        // Every slot of one sort, then rotations that mix the sorts.
        for (size_t shift = 0; shift < n; ++shift) {
            Arguments same(arity, kinds[shift]);
            f->execute(node, same);
            Arguments mixed;
            // Steps of 3 through the 17 sorts give neighbouring slots different kinds, and the
            // remainder wraps the index. With shift 15 and three slots the indexes are 15, 1 and
            // 4: the trigger, the empty text and -2000000000.
            for (size_t slot = 0; slot < arity; ++slot) mixed.push_back(kinds[(shift + slot * 3) % n]);
            f->execute(node, mixed);
            f->execute(nullptr, mixed);
        }
    }
}

}  // namespace
}  // namespace lumora::testing
