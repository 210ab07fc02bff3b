/*
 * Saves dolls to slots and loads them back through the plugin's registered functions, with a real
 * storage folder and a clock set by hand. Each test gets its own folder and store, and
 * startEngine() builds a new engine over the same store, so data can outlive the engine that wrote
 * it. A slot is kept as a list with one flag for each item, next to a text label with the time of
 * saving. The tests cover restarts, empty or odd entries, dolls of another length, shared handles
 * and a refused write.
 */
#include <unistd.h>

#include <filesystem>

#include "engine/GameSettings.h"
#include "engine/functions/Actions.h"
#include "engine/functions/FunctionBase.h"
#include "engine/functions/Values.h"
#include "plugins/DurerArEdovur4/DollSaveSlots.h"
#include "runtime/storage/SharedObject.h"
#include "runtime/storage/SharedObjectStore.h"
#include "tests/plugins/DurerArEdovur4/DressUpFixture.h"

namespace lumora::dressup::testing {
namespace {

namespace fs = std::filesystem;

// A writer that refuses every write, as a full device would.
class RefusingWriter : public rt::AtomicWriter {
public:
    bool write(const fs::path&, const rt::Bytes&, std::string* error) override {
        // The error pointer may be null. The text is looked for again in the message that the
        // plugin reports.
        if (error) *error = "no space left";
        return false;
    }
};

class SaveSlotTest : public DressUpTest {
protected:
    void SetUp() override {
        DressUpTest::SetUp();
        // Process id and test name together keep test processes that run side by side out of each
        // other's folders.
        folder = fs::path(::testing::TempDir()) / ("dressup-slots-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short may have left files under the same name, and a test must start
        // without saved slots.
        fs::remove_all(folder);
        fs::create_directories(folder);
        openStore();
        // The expected labels rest on this time. Month 3 is written as 3, so the label reads
        // 3/5/2014 - 9:7:3.
        clock.setLocalStart({2014, 3, 5, 9, 7, 3});
        DollServices::setClock(&clock);
    }
    void TearDown() override {
        // The current store is let go before its folder is deleted.
        rt::SharedObjectStore::setCurrent(nullptr);
        DressUpTest::TearDown();
        fs::remove_all(folder);
    }
    void openStore(std::shared_ptr<rt::AtomicWriter> writer = nullptr) {
        // Replaces the current store but keeps the folder, so slots already written there can be
        // read again. A test passes its own writer to make saving fail.
        rt::SharedObjectStore::setCurrent(std::make_shared<rt::SharedObjectStore>(folder, std::move(writer)));
    }
    // A fresh engine with the doll file and one display of doll `dollId`.
    MainGameDisplay* startEngine(const std::string& file, const std::string& dollId = "1") {
        // The reset comes first, since the hooks, the plugin and the error sink all have to be set
        // up again for the new engine. Callers go on with the display returned here, not with one
        // from before the reset.
        EngineContext::reset();
        ScriptHooks::install();
        setDollFile(file);
        startPlugin();
        GameSettings::get().trackErrorExternalFunction = [this](const std::string& e) { errors.push_back(e); };
        return makeDoll(dollId);
    }
    bool call(const char* key, const std::string& doll, const std::string& slot) {
        // Both arguments are passed as text, as a game definition would give them, and the result
        // is the action's own report of success.
        auto* a = Variables::make<VariableBase>();
        a->currentValue = doll;
        auto* b = Variables::make<VariableBase>();
        b->currentValue = slot;
        return Actions::findActionFunction(std::string("sorrelbyDurerArEdovur4-") + key)->execute(nullptr, {a, b});
    }
    // The label value: its result and the node's text.
    std::pair<bool, std::string> label(const std::string& doll, const std::string& slot, std::string start = "") {
        auto* node = Variables::make<VariableBase>();
        // The starting text lets a test see whether a failed lookup leaves the node as it was.
        node->currentValue = std::move(start);
        auto* a = Variables::make<VariableBase>();
        a->currentValue = doll;
        auto* b = Variables::make<VariableBase>();
        b->currentValue = slot;
        bool found = Values::findValueFunction("sorrelbyDurerArEdovur4-loadDollLabel")->execute(node, {a, b});
        return {found, node->currentValue};
    }
    static std::string dollFileWithItems(int count, const char* handle = nullptr) {
        std::string xml = std::string("<xml><doll id=\"1\"") + (handle ? std::string(" saveHandle=\"") + handle + "\"" : "") + ">";
        // The items carry no category and no picture, because only their number and order matter
        // for the saved list.
        for (int i = 0; i < count; ++i) xml += "<dollItem width=\"1\" height=\"1\"/>";
        return xml + "</doll></xml>";
    }

    fs::path folder;
    rt::ManualClock clock;
    // Collects what the plugin sends to the external error function. It is filled only after a
    // test or startEngine() has set that function.
    std::vector<std::string> errors;
};

TEST(DollSaveSlotLabel, WritesTheRealMonthWithoutLeadingZeros) {
    struct Case {
        rt::LocalTime time;
        const char* label;
    } cases[] = {
        {{2014, 3, 5, 9, 7, 3}, "3/5/2014 - 9:7:3"},
        {{2014, 12, 31, 23, 59, 59}, "12/31/2014 - 23:59:59"},
        {{2031, 1, 1, 0, 0, 0}, "1/1/2031 - 0:0:0"},
    };
    for (const auto& c : cases) EXPECT_EQ(DollSaveSlots::label(c.time), c.label);
    // A negative slot is not refused: its minus sign follows the separator, which gives two
    // hyphens in a row.
    EXPECT_EQ(DollSaveSlots::slotKey("1", -1), "doll-1-slot--1");
    EXPECT_EQ(DollSaveSlots::labelKey("1", 2), "doll-1-slot-2-label");
}

TEST_F(SaveSlotTest, SlotSurvivesARestartOfTheEngineAndRedrawsAtOnce) {
    useShippedDoll();
    MainGameDisplay* doll = makeDoll("1");
    startPlugin();
    GameSettings::get().trackErrorExternalFunction = [this](const std::string& e) { errors.push_back(e); };
    wear(*doll, {3, 9});
    EXPECT_TRUE(call("saveDoll", "1", "1")) << "a save that reached the device reports true";
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(rt::SharedObjectStore::current().exists(DollSaveSlots::kStorageName));

    // A new engine and a new store over the same folder, as after restarting the game.
    rt::SharedObjectStore::setCurrent(nullptr);
    openStore();
    doll = startEngine(shippedDollFile());
    useShippedDoll();
    doll->render();
    // The new engine starts with the default face 2. Without this check, face 3 after loading
    // would not prove that the slot was applied.
    ASSERT_EQ(doll->bmd->getPixel32(0, 0), itemColor(2));
    EXPECT_EQ(label("1", "1"), (std::pair<bool, std::string>{true, "3/5/2014 - 9:7:3"}));
    EXPECT_TRUE(call("loadDoll", "1", "1"));
    EXPECT_EQ(wornItems(*doll), (std::set<int>{3, 9}));
    EXPECT_EQ(doll->bmd->getPixel32(0, 0), itemColor(3)) << "redrawn at once";
}

TEST_F(SaveSlotTest, EmptySlotsAndMissingDollsChangeNothing) {
    MainGameDisplay* doll = startEngine(dollFileWithItems(3));
    wear(*doll, {1});
    // The version of the bitmap serves as a sign of drawing: if it is unchanged, nothing was drawn
    // on the canvas.
    const uint64_t version = doll->bmd->version();
    EXPECT_FALSE(call("loadDoll", "1", "4"));
    EXPECT_EQ(doll->bmd->version(), version) << "no redraw";
    // An empty slot of an existing doll still counts as found and gives a fixed text, whereas a
    // missing doll reports false and leaves the node's text alone.
    EXPECT_EQ(label("1", "4"), (std::pair<bool, std::string>{true, "-empty-"}));

    EXPECT_FALSE(call("saveDoll", "2", "4")) << "no doll 2";
    EXPECT_FALSE(call("loadDoll", "", "4")) << "empty text is doll id 0, not registered";
    EXPECT_EQ(label("2", "4", "kept"), (std::pair<bool, std::string>{false, "kept"}));
    // Neither the failed calls nor the reading of labels may create the storage.
    EXPECT_FALSE(rt::SharedObjectStore::current().exists(DollSaveSlots::kStorageName));
    EXPECT_EQ(wornItems(*doll), (std::set<int>{1}));
}

TEST_F(SaveSlotTest, KeysListsAndOlderLabelsAreReadAsStored) {
    MainGameDisplay* doll = startEngine(dollFileWithItems(3));
    wear(*doll, {0, 2});
    ASSERT_TRUE(call("saveDoll", "1", "-1"));
    // Entries set on this object are seen by the plugin's next read, which lets the test plant its
    // own slots below.
    auto storage = rt::SharedObject::getLocal(DollSaveSlots::kStorageName);
    rt::Value flags = storage->data()->get("doll-1-slot--1");
    ASSERT_TRUE(flags.isList());
    // There is one flag for each item in file order, so wearing 0 and 2 of three items gives true,
    // false, true.
    EXPECT_EQ(*flags.list(), (rt::ValueList{rt::Value(true), rt::Value(false), rt::Value(true)}));
    EXPECT_EQ(storage->data()->get("doll-1-slot--1-label").toText(), "3/5/2014 - 9:7:3");

    // Labels written with months counted from 0 are shown as they are.
    storage->data()->set("doll-1-slot-8-label", rt::Value("2/5/2014 - 9:7:3"));
    EXPECT_EQ(label("1", "8").second, "2/5/2014 - 9:7:3");
    // An entry that is not a flag leaves its item as it was; a slot that is not a list is empty.
    storage->data()->set("doll-1-slot-9", rt::Value(rt::ValueList{rt::Value(false), rt::Value("x"), rt::Value(true)}));
    storage->data()->set("doll-1-slot-10", rt::Value("garbage"));
    // Starting from items 0 and 1, the list takes item 0 off, skips item 1 because "x" is no flag,
    // and puts item 2 on, which leaves 1 and 2.
    wear(*doll, {0, 1});
    EXPECT_TRUE(call("loadDoll", "1", "9"));
    EXPECT_EQ(wornItems(*doll), (std::set<int>{1, 2}));
    EXPECT_FALSE(call("loadDoll", "1", "10"));
}

TEST_F(SaveSlotTest, ListsOfAnotherLengthMapByIndexOnly) {
    MainGameDisplay* doll = startEngine(dollFileWithItems(40));
    std::set<int> saved = {0, 5, 38, 39};
    wear(*doll, saved);
    ASSERT_TRUE(call("saveDoll", "1", "3"));

    // The list has 40 entries and this doll 38 items, so the entries for 38 and 39 have nothing to
    // act on.
    MainGameDisplay* shorter = startEngine(dollFileWithItems(38));
    EXPECT_TRUE(call("loadDoll", "1", "3"));
    EXPECT_EQ(wornItems(*shorter), (std::set<int>{0, 5})) << "entries beyond the doll are ignored";

    MainGameDisplay* longer = startEngine(dollFileWithItems(42));
    // Item 1 is taken off because its entry is false. Item 41 has no entry in the list of 40 and
    // so stays on.
    wear(*longer, {1, 41});
    EXPECT_TRUE(call("loadDoll", "1", "3"));
    EXPECT_EQ(wornItems(*longer), (std::set<int>{0, 5, 38, 39, 41})) << "items beyond the list keep their flags";
}

TEST_F(SaveSlotTest, DollsWithTheSameSaveHandleShareSlots) {
    setDollFile(R"(<xml>
        <doll id="1" saveHandle="pony"><dollItem/><dollItem/></doll>
        <doll id="2" saveHandle="pony"><dollItem/><dollItem/></doll>
      </xml>)");
    startPlugin();
    MainGameDisplay* first = makeDoll("1", 100);
    MainGameDisplay* second = makeDoll("2", 101);
    wear(*first, {1});
    // The save goes through doll 1 and the load through doll 2. Both build the key from the handle
    // "pony" and not from their ids, so they meet in one slot.
    ASSERT_TRUE(call("saveDoll", "1", "0"));
    EXPECT_TRUE(call("loadDoll", "2", "0"));
    EXPECT_EQ(wornItems(*second), (std::set<int>{1}));
    EXPECT_TRUE(rt::SharedObject::getLocal(DollSaveSlots::kStorageName)->data()->hasMember("doll-pony-slot-0"));
}

TEST_F(SaveSlotTest, AFailedWriteReportsFalseThroughTheErrorSink) {
    // The refusing writer has to be in place before the save. The engine itself starts as usual,
    // since only writing fails.
    openStore(std::make_shared<RefusingWriter>());
    MainGameDisplay* doll = startEngine(dollFileWithItems(2));
    wear(*doll, {0});
    EXPECT_FALSE(call("saveDoll", "1", "5"));
    // One failed save gives exactly one message, which names the slot and passes on the writer's
    // own reason.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("slot 5"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("no space left"), std::string::npos) << errors[0];
    EXPECT_FALSE(rt::SharedObjectStore::current().exists(DollSaveSlots::kStorageName));
}

}  // namespace
}  // namespace lumora::dressup::testing
