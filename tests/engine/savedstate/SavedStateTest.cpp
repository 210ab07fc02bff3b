/*
 * Checks what the save and load functions write to a storage folder and what they bring back from
 * it. The fixture boots a small game over a SharedObjectStore in a folder of its own, and the
 * tests call the script functions by key, then read the JSON files or the live variables and
 * items. A restart replaces engine and store but keeps the folder, which separates what was
 * written to disk from what lived only in memory. States, strings and temporary arrays are covered
 * in turn, along with a writer that fails.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "engine/actions/BitmapSize.h"
#include "engine/menus/ItemBitmap.h"
#include "engine/menus/ItemText.h"
#include "engine/menus/Items.h"
#include "engine/savedstate/SaveSlots.h"
#include "engine/variables/CustomVariable.h"
#include "engine/variables/CustomVariables.h"
#include "runtime/core/Trace.h"
#include "runtime/storage/SharedObjectStore.h"
#include "tests/engine/functions/BuiltinFixture.h"

namespace lumora::testing {
namespace {

namespace fs = std::filesystem;

// The trigger listens to variable 1 and writes to the test log, so a silent log shows that no
// change event was raised. The three item types differ in what they save: the text item has a
// text, the bitmap has a width and height, and the rectangle has neither text nor a declared size.
const char* kGame = R"(<game>
  <customVariables>
    <customVariable id="1" label="score" initialValue="10"/>
    <customVariable id="2" label="name" initialValue="Ann"/>
  </customVariables>
  <menus><menu id="1" startup="true">
    <item id="1" type="text" x="10" y="20" text="Hello" className="t"/>
    <item id="2" type="bitmap" x="1" y="2" width="30" height="40"/>
    <item id="3" type="rectangle" x="5" y="6"/>
  </menu></menus>
  <triggers>
    <trigger id="1"><event complexCode="event[systemVariableChange, @1]"/>
      <action complexCode="action[test-log, changed]"/></trigger>
  </triggers></game>)";

// A storage folder of its own per test, kept across engine restarts within the test.
class SavedState : public BuiltinFixture {
protected:
    void SetUp() override {
        BuiltinFixture::SetUp();
        // The process id and the test name keep test processes that run side by side out of each
        // other's folders. A folder left behind under the same name is cleared before use.
        folder = fs::temp_directory_path() /
                 ("wob-savedstate-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        // The store is current before the game boots, and the log is emptied afterwards so that
        // the checks see only what the test itself causes.
        useStore();
        boot(kGame);
        log.clear();
    }
    void TearDown() override {
        // The engine goes down while its store is still current; the folder is deleted last, once
        // the store is no longer set.
        BuiltinFixture::TearDown();
        rt::SharedObjectStore::setCurrent(nullptr);
        fs::remove_all(folder);
    }
    // The writer is passed on as it is. With the default null the store still writes real files,
    // which fileOf reads back.
    void useStore(std::shared_ptr<rt::AtomicWriter> writer = nullptr) {
        rt::SharedObjectStore::setCurrent(std::make_shared<rt::SharedObjectStore>(folder, std::move(writer)));
    }
    // A new engine and a new store over the same folder, as after the application restarts.
    void restart() {
        // The base class versions are called on purpose: this class's own TearDown would delete
        // the folder that has to survive. Variables and items fetched before a restart belong to
        // the old engine and must be looked up again.
        BuiltinFixture::TearDown();
        BuiltinFixture::SetUp();
        useStore();
        boot(kGame);
        log.clear();
    }
    // Parsing throws when the file is missing or holds no valid JSON, which fails the test at that
    // point.
    nlohmann::json fileOf(const std::string& name) {
        std::ifstream in(folder / (name + ".json"));
        return nlohmann::json::parse(in);
    }
    // Looks among the actions first and then among the conditions, so one helper serves both
    // saveState and saveStateExists. The key must be registered as one of the two. The result is
    // what execute returns: success for an action, the answer for a condition.
    bool run(const std::string& key, std::vector<std::string> texts) {
        FunctionBase* f = Actions::findActionFunction(key);
        if (!f) f = Conditions::findConditionFunction(key);
        return f->execute(lit("caller"), args(texts));
    }
    CustomVariable* variable(int id) { return CustomVariables::getCustomVariable(id); }

    fs::path folder;
};

TEST_F(SavedState, WritesEveryKeyWithItsTypeInOneObjectPerSlot) {
    NodeText::setAbsent(variable(2));
    ASSERT_TRUE(run("saveState", {"3"}));
    auto json = fileOf("com.sorrelby.tessaloom.saveState-3");
    EXPECT_EQ(json["customVariable-1"], "10");
    EXPECT_TRUE(json["customVariable-2"].is_null());  // absent, not the empty text
    EXPECT_EQ(json["menuItem-1-x"], 10.0);
    // The JSON library treats 10 and 10.0 as equal, so the comparison above cannot tell them
    // apart. Positions are stored as floating-point numbers and bitmap sizes as integers, which
    // needs these separate type checks.
    EXPECT_TRUE(json["menuItem-1-x"].is_number_float());
    EXPECT_EQ(json["menuItem-1-visible"], true);
    EXPECT_EQ(json["menuItem-1-text"], "Hello");
    EXPECT_FALSE(json.contains("menuItem-1-width"));
    EXPECT_TRUE(json["menuItem-2-width"].is_number_integer());
    EXPECT_EQ(json["menuItem-2-height"], 40);
    EXPECT_FALSE(json.contains("menuItem-3-text"));
    EXPECT_EQ(json["menuItem-1-y"], 20.0);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// The slot text is cut to an integer before it becomes part of the name: "2.9" gives 2 and "1e3"
// gives 1000, while an empty or unreadable text gives 0. For "-2" the minus sign follows the
// name's own hyphen, hence the double hyphen.
TEST_F(SavedState, SlotTextsNameSlotsAsIntegers) {
    struct Case {
        const char *slot, *name;
    } cases[] = {
        {"2.9", "com.sorrelby.tessaloom.saveState-2"},  {"-2", "com.sorrelby.tessaloom.saveState--2"},
        {"", "com.sorrelby.tessaloom.saveState-0"},     {"abc", "com.sorrelby.tessaloom.saveState-0"},
        {"1e3", "com.sorrelby.tessaloom.saveState-1000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        EXPECT_TRUE(run("saveState", {c.slot}));
        EXPECT_TRUE(fs::exists(folder / (std::string(c.name) + ".json")));
        EXPECT_TRUE(run("saveStateExists", {c.slot}));
    }
    EXPECT_FALSE(run("saveStateExists", {"4"}));
    // Slot 0 has been written by now, through "" and "abc", so a false answer shows that this text
    // is not taken for slot 0.
    EXPECT_FALSE(run("saveStateExists", {"<none>"}));
}

TEST_F(SavedState, RoundTripAcrossARestartPutsVariablesAndItemsBack) {
    variable(1)->currentValue = "42";
    ItemBase* rect = Items::getItem(3);
    // A fraction that differs from the 5 in the game's XML, so after the restart it can only have
    // come from the saved file.
    rect->display->setX(100.5);
    rect->display->setVisible(false);
    ASSERT_TRUE(run("saveState", {"1"}));

    restart();
    EXPECT_TRUE(run("saveStateExists", {"1"}));
    // The restart built new items, so the pointers are fetched afresh, rect included.
    auto* text = dynamic_cast<ItemText*>(Items::getItem(1));
    auto* bitmap = dynamic_cast<ItemBitmap*>(Items::getItem(2));
    rect = Items::getItem(3);
    // Change everything, then load.
    variable(1)->currentValue = "0";
    text->text = "changed";
    // Only the field changes here, not the picture. After the load both the field and bmd must be
    // back at 30, so the load has to restore the bitmap data as well as the number.
    bitmap->width = 5;
    rect->display->setScaleX(2);
    rect->display->setVisible(true);
    ASSERT_TRUE(run("loadState", {"1"}));
    EXPECT_EQ(variable(1)->currentValue, "42");
    EXPECT_EQ(variable(2)->currentValue, "Ann");
    EXPECT_EQ(text->text, "Hello");
    EXPECT_EQ(bitmap->width, 30);
    ASSERT_TRUE(bitmap->bmd);
    EXPECT_EQ(bitmap->bmd->width(), 30);
    EXPECT_EQ(rect->display->x(), 100.5);
    EXPECT_FALSE(rect->display->visible());
    EXPECT_EQ(rect->display->scaleX(), 2);  // scales are not part of a saved state
    EXPECT_TRUE(log.empty());                // no variable-change event for restored values
}

// A missing slot affects the two kinds differently: variables lose their values and become absent,
// here "10" and "Ann", while an item keeps its current position.
TEST_F(SavedState, LoadingAnUnsavedSlotMakesVariablesAbsentAndLeavesItems) {
    ItemBase* rect = Items::getItem(3);
    rect->display->setX(5);
    ASSERT_TRUE(run("loadState", {"8"}));
    EXPECT_TRUE(NodeText::isAbsent(variable(1)));
    EXPECT_TRUE(NodeText::isAbsent(variable(2)));
    EXPECT_EQ(rect->display->x(), 5);
    EXPECT_FALSE(run("saveStateExists", {"8"}));  // a load writes nothing
    // Absent is not empty: it differs from "" but still reads as 0.
    EXPECT_FALSE(Conditions::findConditionFunction("textComparison")->execute(nullptr, {variable(1), lit("")}));
    EXPECT_TRUE(Conditions::findConditionFunction("numberCompare")->execute(lit(""), {variable(1), lit("=="), lit("0")}));
}

TEST_F(SavedState, SavedSizesFromTheDeviceAreCapped) {
    ASSERT_TRUE(run("saveState", {"1"}));
    fs::path file = folder / "com.sorrelby.tessaloom.saveState-1.json";
    auto json = fileOf("com.sorrelby.tessaloom.saveState-1");
    // This still fits a signed 32-bit integer, so the result below comes from the cap and not from
    // an overflow. The height tests the other end: a value that is no number becomes 1, the
    // smallest side checked here.
    json["menuItem-2-width"] = 2000000000;
    json["menuItem-2-height"] = "not a number";
    std::ofstream(file) << json.dump();
    // A new store has to read the edited file; the old one might still hold the state it saved.
    restart();
    ASSERT_TRUE(run("loadState", {"1"}));
    auto* bitmap = dynamic_cast<ItemBitmap*>(Items::getItem(2));
    EXPECT_EQ(bitmap->width, BitmapSize::kMaxSide);
    EXPECT_EQ(bitmap->height, 1);
}

TEST_F(SavedState, SavedStringsKeepAbsentApartFromEmptyAndFromStates) {
    // The function writes its result into the node it is given. The node starts as "x" so that a
    // result of "" is a real answer, and absence is turned into a text of its own for the
    // comparisons.
    auto loadString = [&](const char* slot) {
        VariableBase* node = lit("x");  // made in the engine of the moment
        Values::findValueFunction("loadString")->execute(node, args({slot}));
        return NodeText::isAbsent(node) ? std::string("<absent>") : node->currentValue;
    };
    EXPECT_EQ(loadString("1"), "<absent>");
    ASSERT_TRUE(run("saveString", {"1", ""}));
    // Uses the same slot number as the string. The next load still gives "", so the two kinds do
    // not overwrite each other.
    ASSERT_TRUE(run("saveState", {"1"}));
    EXPECT_EQ(loadString("1"), "");
    // The slot text is cut to 1, so this replaces the empty string saved above.
    ASSERT_TRUE(run("saveString", {"1.5", "kept"}));
    restart();
    EXPECT_EQ(loadString("1"), "kept");
    EXPECT_EQ(fileOf("com.sorrelby.tessaloom.saveString-1")["string"], "kept");
    EXPECT_TRUE(fileOf("com.sorrelby.tessaloom.saveState-1").contains("customVariable-1"));
    EXPECT_FALSE(fileOf("com.sorrelby.tessaloom.saveState-1").contains("string"));
}

// Refuses each write and leaves the disk untouched. The message is filled in only when the caller
// passed a place for it.
class FailingWriter : public rt::AtomicWriter {
public:
    bool write(const std::filesystem::path&, const rt::Bytes&, std::string* error) override {
        if (error) *error = "disk full";
        return false;
    }
};

TEST_F(SavedState, AFailedFlushIsReportedAndTheActionGoesOn) {
    useStore(std::make_shared<FailingWriter>());
    rt::TraceCapture trace;
    // The function still returns true, so a script carries on after the failure. The failure shows
    // up only in the reports: one entry per save, naming the object and the writer's message.
    EXPECT_TRUE(run("saveState", {"1"}));
    EXPECT_TRUE(run("saveString", {"2", "x"}));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("com.sorrelby.tessaloom.saveState-1"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("disk full"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("com.sorrelby.tessaloom.saveString-2"), std::string::npos) << errors[1];
    EXPECT_FALSE(fs::exists(folder / "com.sorrelby.tessaloom.saveState-1.json"));
    EXPECT_TRUE(trace.contains("disk full"));  // also seen where no error hook is set
}

// An entry is found by store, name and position, with the position cut to an integer: "2.9" saves
// at 2 and "1.2" loads from 1. Values stay as texts, so even the Int store gives back "3.7".
TEST_F(SavedState, TemporaryArraysAreThreeSeparateStores) {
    auto load = [&](const char* key, const char* name, const char* position) {
        VariableBase* node = lit("x");
        Values::findValueFunction(key)->execute(node, args({name, position}));
        return NodeText::isAbsent(node) ? std::string("<absent>") : node->currentValue;
    };
    ASSERT_TRUE(run("saveTempArrayInt", {"a", "1", "3.7"}));
    ASSERT_TRUE(run("saveTempArrayNumber", {"a", "-5", ""}));
    ASSERT_TRUE(run("saveTempArrayString", {"a", "2.9", ""}));
    ASSERT_TRUE(run("saveTempArrayString", {"b", "0", "text"}));
    struct Case {
        const char *key, *name, *position, *expected;
    } cases[] = {
        {"loadTempArrayInt", "a", "1", "3.7"},  // nothing converted
        {"loadTempArrayInt", "a", "1.2", "3.7"},
        {"loadTempArrayString", "a", "1", "<absent>"},  // the stores are apart
        {"loadTempArrayNumber", "a", "1", "<absent>"},
        {"loadTempArrayNumber", "a", "-5", "0"},  // an empty entry reads 0 ...
        {"loadTempArrayString", "a", "2", ""},    // ... except from the text store
        {"loadTempArrayString", "b", "0", "text"},
        {"loadTempArrayString", "B", "0", "<absent>"},  // names keep their letter case
        {"loadTempArrayInt", "never", "0", "<absent>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.name + "[" + c.position + "]");
        EXPECT_EQ(load(c.key, c.name, c.position), c.expected);
    }
    restart();  // they live in memory only
    EXPECT_EQ(load("loadTempArrayString", "b", "0"), "<absent>");
}

}  // namespace
}  // namespace lumora::testing
