#include "runtime/storage/SharedObject.h"

#include <gtest/gtest.h>

#include <cmath>

#include "runtime/core/Trace.h"
#include "runtime/storage/SharedObjectStore.h"
#include "TempFolder.h"

namespace rt {
namespace {

namespace fs = std::filesystem;

size_t countFiles(const fs::path& folder) {
    size_t n = 0;
    for (auto& e : fs::directory_iterator(folder)) n += e.is_regular_file() ? 1 : 0;
    return n;
}

class SharedObjectTest : public ::testing::Test {
protected:
    test::TempFolder dir;
};

TEST_F(SharedObjectTest, DataSurvivesASecondOpenOfTheSameFolderWithKindsIntact) {
    const std::string name = "com.sorrelby.tessaloom.saveState--2";
    {
        SharedObjectStore store(dir.path());
        auto so = store.open(name);
        EXPECT_FALSE(store.exists(name));  // nothing on the device before the first flush
        auto nested = std::make_shared<DynamicObject>();
        nested->set("inner", Value(ValueList{Value(true), Value("x")}));
        auto& d = *so->data();
        d.set("customVariable-1", Value("hello"));
        d.set("customVariable-2", Value(""));
        d.set("customVariable-3", Value::null());
        d.set("menuItem-4-x", Value(3.0));
        d.set("menuItem-4-width", Value(int32_t(120)));
        d.set("menuItem-4-visible", Value(false));
        d.set("doll-1-slot-2", Value(ValueList{Value(true), Value(false), Value(true)}));
        d.set("nested", Value(std::static_pointer_cast<Object>(nested)));
        EXPECT_EQ(so->flush(), FlushStatus::Flushed);
        EXPECT_TRUE(store.exists(name));
        EXPECT_EQ(store.open(name), so);  // the same object while it is in use
    }
    SharedObjectStore again(dir.path());
    auto so = again.open(name);
    auto& d = *so->data();
    EXPECT_EQ(d.keys().front(), "customVariable-1");
    EXPECT_EQ(d.get("customVariable-1").toText(), "hello");
    ASSERT_TRUE(d.get("customVariable-2").isText());
    EXPECT_EQ(*d.get("customVariable-2").text(), "");
    EXPECT_TRUE(d.get("customVariable-3").isNull());   // absent text stays absent
    EXPECT_TRUE(d.get("never-written").isUndefined());
    EXPECT_EQ(d.get("menuItem-4-x").kind(), Value::Kind::Real);
    EXPECT_EQ(d.get("menuItem-4-width").kind(), Value::Kind::Integer);
    EXPECT_EQ(d.get("menuItem-4-width").toInt(), 120);
    EXPECT_EQ(d.get("menuItem-4-visible").kind(), Value::Kind::Boolean);
    auto flags = d.get("doll-1-slot-2").list();
    ASSERT_TRUE(flags);
    EXPECT_EQ(flags->size(), 3u);
    EXPECT_FALSE((*flags)[1].toBoolean());
    auto nested = std::dynamic_pointer_cast<DynamicObject>(d.get("nested").object());
    ASSERT_TRUE(nested);
    EXPECT_EQ(nested->get("inner").list()->at(1).toText(), "x");
}

TEST_F(SharedObjectTest, UnreadableFileIsMovedAsideAndKept) {
    const std::pair<std::string, std::string> cases[] = {
        {"truncated", "{\"a\": 1,"},
        {"notAnObject", "[1, 2]"},
        {"empty", ""},
        {"binary", std::string("\x00\xff{", 3)},
    };
    for (const auto& [name, content] : cases) {
        SCOPED_TRACE(name);
        dir.write(std::string(name) + ".json", content);
        TraceCapture trace;
        SharedObjectStore store(dir.path());
        auto so = store.open(name);
        EXPECT_EQ(so->data()->size(), 0u);
        EXPECT_TRUE(trace.contains("kept as " + name + ".json.corrupt-1")) << trace.traceText();
        EXPECT_EQ(dir.read(std::string(name) + ".json.corrupt-1"), content);
        EXPECT_FALSE(fs::exists(dir / (std::string(name) + ".json")));
        // The object is usable and writes a sound file again.
        so->data()->set("k", Value(1));
        EXPECT_EQ(so->flush(), FlushStatus::Flushed);
    }
    // A second corruption of the same name does not overwrite the first kept file.
    dir.write("truncated.json", "{");
    SharedObjectStore store(dir.path());
    store.open("truncated");
    EXPECT_EQ(dir.read("truncated.json.corrupt-1"), "{\"a\": 1,");
    EXPECT_EQ(dir.read("truncated.json.corrupt-2"), "{");
}

TEST_F(SharedObjectTest, NamesThatCouldLeaveTheFolderAreRefused) {
    fs::create_directories(dir / "inner");
    SharedObjectStore store(dir / "inner");
    for (const char* name : {"../escape", "..", "a/b", "a\\b", ".hidden", "", "x..y", "sp ace", "semi;colon"}) {
        SCOPED_TRACE(name);
        TraceCapture trace;
        auto so = store.open(name);
        ASSERT_TRUE(so);
        EXPECT_FALSE(so->persistent());
        so->data()->set("k", Value(1));
        EXPECT_EQ(so->flush(), FlushStatus::Failed);
        EXPECT_FALSE(store.exists(name));
        EXPECT_TRUE(trace.contains("refused"));
    }
    EXPECT_EQ(countFiles(dir.path()), 0u);
    EXPECT_EQ(countFiles(dir / "inner"), 0u);
    for (const char* name : {"com.sorrelby.tessaloom.sorrelbyDurerArEdovur4-save", "a_b-1", "saveString-0"})
        EXPECT_TRUE(SharedObjectStore::validName(name)) << name;
}

TEST_F(SharedObjectTest, CrashBetweenWriteAndRenameLeavesTheOldContentWhole) {
    auto crashing = std::make_shared<AtomicWriter>();
    bool crash = false;
    crashing->beforeRename = [&](const fs::path&) { return !crash; };
    std::string before;
    {
        SharedObjectStore store(dir.path(), crashing);
        auto so = store.open("slot");
        so->data()->set("string", Value("old"));
        ASSERT_EQ(so->flush(), FlushStatus::Flushed);
        before = dir.read("slot.json");
        crash = true;
        so->data()->set("string", Value("new and much longer than the old text"));
        EXPECT_EQ(so->flush(), FlushStatus::Failed);
        EXPECT_EQ(dir.read("slot.json"), before);
        EXPECT_EQ(countFiles(dir.path()), 2u);  // the abandoned temporary file is still there
    }
    SharedObjectStore restarted(dir.path());
    EXPECT_EQ(countFiles(dir.path()), 1u);  // removed at start
    EXPECT_EQ(restarted.open("slot")->data()->get("string").toText(), "old");
}

TEST_F(SharedObjectTest, FlushReportsAFailedWriteAndKeepsTheData) {
    SharedObjectStore store(dir.path());
    fs::create_directories(dir / "blocked.json");  // a folder where the file should go
    auto so = store.open("blocked");
    so->data()->set("k", Value("v"));
    TraceCapture trace;
    EXPECT_EQ(so->flush(), FlushStatus::Failed);
    EXPECT_FALSE(so->lastError().empty());
    EXPECT_TRUE(trace.contains("flush of \"blocked\" failed"));
    EXPECT_EQ(so->data()->get("k").toText(), "v");

    struct Refusing : AtomicWriter {
        bool write(const fs::path&, const Bytes&, std::string* error) override {
            *error = "device full";
            return false;
        }
    };
    SharedObjectStore full(dir / "full", std::make_shared<Refusing>());
    auto other = full.open("x");
    EXPECT_EQ(other->flush(), FlushStatus::Failed);
    EXPECT_EQ(other->lastError(), "device full");
}

TEST_F(SharedObjectTest, UnstorableValuesAreWrittenAsNullAndNamed) {
    SharedObjectStore store(dir.path());
    auto so = store.open("odd");
    so->data()->set("fn", Value::function("f", [](const ValueList&) { return Value(); }));
    so->data()->set("nan", Value(std::nan("")));
    so->data()->set("ok", Value(1));
    TraceCapture trace;
    EXPECT_EQ(so->flush(), FlushStatus::Flushed);
    EXPECT_TRUE(trace.contains("cannot keep fn, nan"));
    SharedObjectStore again(dir.path());
    auto back = again.open("odd");
    EXPECT_TRUE(back->data()->get("fn").isNull());
    EXPECT_EQ(back->data()->get("ok").toInt(), 1);
}

TEST_F(SharedObjectTest, ClearRemovesTheFile) {
    SharedObjectStore store(dir.path());
    auto so = store.open("gone");
    so->data()->set("k", Value(1));
    so->flush();
    so->clear();
    EXPECT_FALSE(store.exists("gone"));
    EXPECT_EQ(so->data()->size(), 0u);
}

}  // namespace
}  // namespace rt
