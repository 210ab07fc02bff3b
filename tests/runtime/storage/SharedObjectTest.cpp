/*
 * Follows saved records from memory to JSON files and back, with emphasis on what must survive
 * when something goes wrong. A store opens a record by name, the test changes its data, and flush
 * writes it through an AtomicWriter; a second store on the same folder then has to read it from
 * disk. Files that cannot be read are renamed, not deleted, and the record starts empty. Trace
 * captures must be alive before the call whose messages they check.
 */
#include "runtime/storage/SharedObject.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <functional>

#include "runtime/core/Trace.h"
#include "runtime/storage/SharedObjectStore.h"
#include "TempFolder.h"

namespace rt {
namespace {

namespace fs = std::filesystem;

// Folders are left out of the count, so "inner" or a blocking folder does not disturb it. Hidden
// files are counted, which is what reveals abandoned temporaries.
size_t countFiles(const fs::path& folder) {
    size_t n = 0;
    for (auto& e : fs::directory_iterator(folder)) n += e.is_regular_file() ? 1 : 0;
    return n;
}

// The folder belongs to the fixture, so it outlives the stores that a test body creates in it.
class SharedObjectTest : public ::testing::Test {
protected:
    test::TempFolder dir;
};

TEST_F(SharedObjectTest, DataSurvivesASecondOpenOfTheSameFolderWithKindsIntact) {
    const std::string name = "com.sorrelby.tessaloom.saveState--2";
    {
        // The inner scope ends this store and its record, so the values checked below can come
        // only from the file.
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
        // The object must still be held by someone for this; here so keeps it alive.
        EXPECT_EQ(store.open(name), so);  // the same object while it is in use
    }
    SharedObjectStore again(dir.path());
    auto so = again.open(name);
    auto& d = *so->data();
    // The order in which keys were set is kept across the file.
    EXPECT_EQ(d.keys().front(), "customVariable-1");
    EXPECT_EQ(d.get("customVariable-1").toText(), "hello");
    ASSERT_TRUE(d.get("customVariable-2").isText());
    EXPECT_EQ(*d.get("customVariable-2").text(), "");
    EXPECT_TRUE(d.get("customVariable-3").isNull());   // absent text stays absent
    EXPECT_TRUE(d.get("never-written").isUndefined());
    // The real 3.0 has no fraction, yet must not come back as an integer, so the file has to keep
    // 3.0 and 120 apart by more than their numeric value.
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

// Opening does not fail on a bad file. It yields an empty record, moves the file to a numbered
// name with its bytes intact, and says so in the trace, which leaves the original name free for
// the next flush.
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
    // The loop above left truncated.json.corrupt-1 behind, so this one must take the next number.
    store.open("truncated");
    EXPECT_EQ(dir.read("truncated.json.corrupt-1"), "{\"a\": 1,");
    EXPECT_EQ(dir.read("truncated.json.corrupt-2"), "{");
}

// `levels` objects, each the value "a" of the one around it, the innermost holding 1.
std::string nestedObjects(int levels) {
    // Two levels, for example, give {"a":{"a":1}}.
    std::string text;
    for (int i = 0; i < levels; ++i) text += "{\"a\":";
    return text + "1" + std::string(static_cast<size_t>(levels), '}');
}

TEST_F(SharedObjectTest, OversizedSpecialAndTrailingJunkFilesAreSetAsideAsTheyAre) {
    struct Case {
        std::string name;
        std::function<void(const fs::path&)> make;
        std::string reason;
    };
    // The content is captured by value because the returned function runs later, when the argument
    // is gone.
    auto text = [](std::string content) {
        return [content](const fs::path& p) { std::ofstream(p, std::ios::binary) << content; };
    };
    // Byte positions count from zero: {"a":1} fills bytes 0 to 6, so a zero right after it is at
    // byte 7, and a newline in between moves it to 8. Lists count towards depth like objects, so
    // 64 lists inside one object make 65 levels.
    const std::vector<Case> cases = {
        {"oversized",
         [](const fs::path& p) {
             // Valid JSON, then holes: one byte over 16 MiB without using the disk.
             std::ofstream(p, std::ios::binary) << "{\"a\":1}";
             // 16 << 20 is 16777216, the largest size allowed. The added bytes read as zeros, yet
             // the expected reason is the size, so that check must come before the content is
             // examined.
             fs::resize_file(p, (16u << 20) + 1);
         },
         "larger than 16777216 bytes"},
        {"zeroLink", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "not a regular file"},
        {"pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "not a regular file"},
        {"zeroThenMore", text(std::string("{\"a\":1}\0{\"b\":2}", 16)), "zero byte at byte 7"},
        {"trailingZero", text(std::string("{\"a\":1}\n\0", 9)), "zero byte at byte 8"},
        {"trailingText", text("{\"a\":1} {\"b\":2}"), "not valid JSON"},
        {"objectsTooDeep", text(nestedObjects(65)), "nested deeper than 64 levels"},
        {"listsTooDeep", text("{\"a\":" + std::string(64, '[') + std::string(64, ']') + "}"),
         "nested deeper than 64 levels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir / (c.name + ".json");
        c.make(file);
        // lstat describes a link itself, not /dev/zero behind it, so the comparison below also
        // holds for the link.
        struct stat before {};
        ASSERT_EQ(::lstat(file.c_str(), &before), 0);
        // Only small regular files are read for comparison: the pipe could block, the device has
        // no end, and the oversized file is covered by inode and size. An empty string marks the
        // ones left out.
        const std::string content = S_ISREG(before.st_mode) && before.st_size < 1000 ? dir.read(c.name + ".json") : "";
        {
            TraceCapture trace;
            SharedObjectStore store(dir.path());
            auto so = store.open(c.name);
            EXPECT_EQ(so->data()->size(), 0u) << "nothing of the file is read as data";
            EXPECT_TRUE(trace.contains(c.reason)) << trace.traceText();
            EXPECT_TRUE(trace.contains("kept as " + c.name + ".json.corrupt-1")) << trace.traceText();
            // The original name must be usable straight away, although the file that held it was
            // special or oversized.
            so->data()->set("fresh", Value(1));
            EXPECT_EQ(so->flush(), FlushStatus::Flushed);
        }
        // The very file that was there, unchanged: same inode, kind, size and bytes.
        const fs::path kept = dir / (c.name + ".json.corrupt-1");
        struct stat after {};
        ASSERT_EQ(::lstat(kept.c_str(), &after), 0);
        // An equal inode shows that the file was renamed; a copy would have a new one.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_size, before.st_size);
        if (!content.empty()) {
            EXPECT_EQ(dir.read(c.name + ".json.corrupt-1"), content);
        }
        if (S_ISLNK(after.st_mode)) {
            EXPECT_EQ(fs::read_symlink(kept), "/dev/zero");
        }
        // A new store reads the replacement back, so the flush above produced a sound regular file
        // under the original name.
        EXPECT_EQ(SharedObjectStore(dir.path()).open(c.name)->data()->get("fresh").toInt(), 1);
    }
}

// The limit is the same in both directions. If the writer allowed deeper data than the reader
// accepts, a record could be flushed successfully and then be set aside as unreadable at the next
// start.
TEST_F(SharedObjectTest, NestingUpToTheLimitIsWrittenAndReadBack) {
    // Sixty-four levels read as they are.
    dir.write("deep.json", nestedObjects(64));
    {
        SharedObjectStore store(dir.path());
        auto so = store.open("deep");
        std::shared_ptr<DynamicObject> level = so->data();
        // The record itself is level 1, so 63 steps lead to level 64, which holds the number.
        for (int i = 1; i < 64; ++i) {
            ASSERT_TRUE(level) << "level " << i;
            level = std::dynamic_pointer_cast<DynamicObject>(level->get("a").object());
        }
        ASSERT_TRUE(level);
        EXPECT_EQ(level->get("a").toInt(), 1);
        EXPECT_FALSE(fs::exists(dir / "deep.json.corrupt-1"));
    }
    // Seventy levels in memory: what lies past the sixty-fourth is written as null and named,
    // so the file written reads back whole.
    auto root = std::make_shared<DynamicObject>();
    std::shared_ptr<DynamicObject> level = root;
    std::string path;
    // The root is level 1 and the loop adds 69 objects, which makes 70. The path stops growing at
    // i = 65, so it has 64 parts and names the first object past the limit, the one the trace must
    // report.
    for (int i = 2; i <= 70; ++i) {
        auto inner = std::make_shared<DynamicObject>();
        level->set("a", Value(std::static_pointer_cast<Object>(inner)));
        level = inner;
        if (i <= 65) path += path.empty() ? "a" : ".a";
    }
    level->set("a", Value(1));
    {
        TraceCapture trace;
        SharedObjectStore store(dir.path());
        auto so = store.open("written");
        // The store's own data object takes the place of root as level 1, so the depths stay as
        // counted above.
        for (const auto& key : root->keys()) so->data()->set(key, root->get(key));
        EXPECT_EQ(so->flush(), FlushStatus::Flushed);
        EXPECT_TRUE(trace.contains("cannot keep " + path + ";")) << trace.traceText();
    }
    SharedObjectStore store(dir.path());
    auto back = store.open("written")->data();
    EXPECT_FALSE(fs::exists(dir / "written.json.corrupt-1"));
    // The counter equals the level of o on entry to each pass. At level 64 the value under "a" is
    // null, and the break leaves the count at 64.
    int levels = 1;
    for (auto o = back; o; o = std::dynamic_pointer_cast<DynamicObject>(o->get("a").object())) {
        if (o->get("a").isNull()) break;
        ++levels;
    }
    EXPECT_EQ(levels, 64);
}

// A refused name still yields a working object, so callers need no null check, but it lives in
// memory only: persistent is false and flush fails. Two dots in a row are refused even inside a
// name such as "x..y", as are separators, spaces and the empty name.
TEST_F(SharedObjectTest, NamesThatCouldLeaveTheFolderAreRefused) {
    fs::create_directories(dir / "inner");
    SharedObjectStore store(dir / "inner");
    for (const char* name : {"../escape", "..", "a/b", "a\\b", ".", "..hidden", ".a/b", "", "x..y", "sp ace", "semi;colon"}) {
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
    // Both levels are checked, because "../escape" would have landed in the outer folder.
    EXPECT_EQ(countFiles(dir.path()), 0u);
    EXPECT_EQ(countFiles(dir / "inner"), 0u);
    // Single dots are allowed, also in front, and even names that look like temporary files are
    // valid. The sweep must therefore tell records and temporaries apart by the full file name.
    for (const char* name : {"com.sorrelby.tessaloom.sorrelbyDurerArEdovur4-save", "a_b-1", "saveString-0", ".vnxtrans",
                             ".a.tmp-123456", ".x.json.tmp-"})
        EXPECT_TRUE(SharedObjectStore::validName(name)) << name;
}

// A hidden record is stored like any other: its file survives the next store's clean-up of
// stale temporaries and reads back, while a real stale temporary beside it goes.
TEST_F(SharedObjectTest, AHiddenNameIsWrittenAndSurvivesTheNextStart) {
    {
        SharedObjectStore store(dir.path());
        auto so = store.open(".vnxtrans");
        EXPECT_TRUE(so->persistent());
        so->data()->set("vnx", Value(true));
        ASSERT_EQ(so->flush(), FlushStatus::Flushed);
    }
    EXPECT_NE(dir.read(".vnxtrans.json").find("\"vnx\": true"), std::string::npos);
    // A temporary is named with a dot, the target's file name and a ".tmp-" ending. This target
    // begins with a dot itself, hence the two dots.
    dir.write("..vnxtrans.json.tmp-Ab12Cd", "half");
    dir.write(".notes.tmp-draft.txt", "someone's file");  // hidden, but no temporary of ours
    TraceCapture trace;
    // The clean-up happens in the constructor, before any record is opened.
    SharedObjectStore store(dir.path());
    EXPECT_FALSE(fs::exists(dir / "..vnxtrans.json.tmp-Ab12Cd"));
    EXPECT_TRUE(store.exists(".vnxtrans"));
    auto so = store.open(".vnxtrans");
    EXPECT_EQ(so->data()->get("vnx"), Value(true));
    EXPECT_FALSE(trace.contains("could not be read")) << trace.traceText();
    EXPECT_EQ(dir.read(".notes.tmp-draft.txt"), "someone's file");
    // The record and the foreign note remain.
    EXPECT_EQ(countFiles(dir.path()), 2u);
}

TEST_F(SharedObjectTest, CrashBetweenWriteAndRenameLeavesTheOldContentWhole) {
    auto crashing = std::make_shared<AtomicWriter>();
    bool crash = false;
    // The flag is captured by reference, so the same writer can succeed for the first flush and
    // stop before the rename in the second.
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
        // The new text went to a temporary file, so the old file was not touched at all.
        EXPECT_EQ(dir.read("slot.json"), before);
        EXPECT_EQ(countFiles(dir.path()), 2u);  // the abandoned temporary file is still there
    }
    // This store uses the default writer and, like a fresh start of the program, sweeps the folder
    // when constructed.
    SharedObjectStore restarted(dir.path());
    EXPECT_EQ(countFiles(dir.path()), 1u);  // removed at start
    EXPECT_EQ(restarted.open("slot")->data()->get("string").toText(), "old");
}

// A failed flush leaves the data in memory, so the caller can try again. The cause is available
// from lastError and the trace.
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

    // Replaces the whole write step, to imitate a full device without filling one. It stores its
    // message through the error pointer unchecked, so the store has to pass a valid one.
    struct Refusing : AtomicWriter {
        bool write(const fs::path&, const Bytes&, std::string* error) override {
            *error = "device full";
            return false;
        }
    };
    SharedObjectStore full(dir / "full", std::make_shared<Refusing>());
    auto other = full.open("x");
    EXPECT_EQ(other->flush(), FlushStatus::Failed);
    // The writer's message reaches the caller unchanged.
    EXPECT_EQ(other->lastError(), "device full");
}

// One bad value must not cost the rest of the record: the flush still succeeds, and the trace
// lists the affected keys in the order they were set. JSON has no form for a function or for NaN.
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
    // A key missing from the file would read as undefined, so null shows that the key itself was
    // written.
    EXPECT_TRUE(back->data()->get("fn").isNull());
    EXPECT_EQ(back->data()->get("ok").toInt(), 1);
}

TEST_F(SharedObjectTest, ClearRemovesTheFile) {
    SharedObjectStore store(dir.path());
    auto so = store.open("gone");
    so->data()->set("k", Value(1));
    so->flush();
    // Clearing acts at once on both the file and the data in memory; no further flush is needed.
    so->clear();
    EXPECT_FALSE(store.exists("gone"));
    EXPECT_EQ(so->data()->size(), 0u);
}

}  // namespace
}  // namespace rt
