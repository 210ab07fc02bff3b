#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qvgamewrapper/FileStorage.h"
#include "runtime/storage/AppFolders.h"
#include "tests/runtime/storage/TempFolder.h"

namespace qvgamewrapper {
namespace {

class FileStorageTest : public ::testing::Test {
protected:
    FileStorageTest() : saved(rt::AppFolders::current()) {}
    ~FileStorageTest() override { rt::AppFolders::setCurrent(saved); }
    rt::AppFolders saved;
};

TEST_F(FileStorageTest, GetFilePathTable) {
    struct Case {
        std::string name;
        std::vector<std::string> stored;  // files in the storage folder ("/" separates folders)
        std::string expected;             // a path in the storage folder as "file://", else the name
        bool storedCopy;
    };
    const std::vector<Case> cases = {
        {"combopicker", {}, "combopicker", false},
        {"combopicker", {"combopicker"}, "combopicker", true},
        {"combopicker", {"combopicker/inside"}, "combopicker", false},  // a folder is no copy
        {"a/b", {"a_b"}, "a_b", true},
        {"a/b/c", {"a_b/c"}, "a_b/c", true},
        {"a/b/c", {"a_b_c"}, "a/b/c", false},
        {"a\\b", {"a_b"}, "a_b", true},
        {"a/b\\c", {"a_b_c"}, "a_b_c", true},
        // A download stored under its own subfolder is not found under the flattened name.
        {"a/b", {"a/b"}, "a/b", false},
        // Leaving the storage folder is no stored copy, even where a file lies there.
        {"x/../../y", {"y", "x_../placeholder", "../y"}, "x/../../y", false},
        {"../combopicker", {"../combopicker"}, "../combopicker", false},
    };
    for (const auto& c : cases) {
        rt::test::TempFolder root;
        const auto storage = root / "storage";
        rt::AppFolders::setCurrent(rt::AppFolders({root / "packaged", storage, root / "documents", root / "pictures"}));
        std::filesystem::create_directories(storage);
        for (const auto& file : c.stored) root.write("storage/" + file, "copy");
        const std::string expected = c.storedCopy ? "file://" + (storage / c.expected).string() : c.expected;
        EXPECT_EQ(FileStorage::getFilePath(c.name), expected) << c.name;
        EXPECT_EQ(FileStorage::getStorageDirectory().root(), storage);
    }
}

}  // namespace
}  // namespace qvgamewrapper
