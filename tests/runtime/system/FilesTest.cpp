#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "runtime/system/AtomicFile.h"
#include "runtime/system/UserFolders.h"
#include "tests/runtime/system/TempFolder.h"

namespace rt {
namespace {

namespace fs = std::filesystem;

Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

size_t fileCount(const std::string& dir) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

TEST(UserFolders, NamedFolderThenHomeThenStorage) {
    testing::TempFolder home;
    fs::create_directory(home / "Pictures");  // Documents is missing
    struct Case {
        std::map<std::string, std::string> env;
        std::string pictures, documents;
    };
    const std::vector<Case> cases = {
        {{{"HOME", home.path()}}, home / "Pictures", "/store/Documents"},
        {{{"HOME", home.path()}, {"XDG_PICTURES_DIR", "/p"}, {"XDG_DOCUMENTS_DIR", "/d"}}, "/p", "/d"},
        // Relative paths are not taken.
        {{{"HOME", "relative"}, {"XDG_PICTURES_DIR", "pics"}}, "/store/Pictures", "/store/Documents"},
        {{}, "/store/Pictures", "/store/Documents"},
    };
    for (const auto& c : cases) {
        UserFolders folders("/store", [&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        });
        EXPECT_EQ(folders.pictures(), c.pictures);
        EXPECT_EQ(folders.documents(), c.documents);
    }
}

TEST(AtomicFile, WritesAndReplacesWholeFiles) {
    testing::TempFolder dir;
    const std::string path = dir / "sub/folder/image_for_share.jpg";
    EXPECT_TRUE(writeFileAtomically(path, Bytes{1, 2, 3}));
    EXPECT_TRUE(writeFileAtomically(path, Bytes{9}));
    EXPECT_EQ(readFile(path), (Bytes{9}));
    EXPECT_EQ(fileCount(dir / "sub/folder"), 1u) << "no temporary file is left";
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::others_read, fs::perms::others_read);
}

TEST(AtomicFile, FailureLeavesTheOldFile) {
    testing::TempFolder dir;
    const std::string path = dir / "keep.bin";
    ASSERT_TRUE(writeFileAtomically(path, Bytes{7, 7}));
    // A folder in the way of the target: the rename fails and nothing changes.
    fs::create_directory(dir / "blocked");
    fs::create_directory(dir / "blocked/inner");
    std::string error;
    EXPECT_FALSE(writeFileAtomically(dir / "blocked", Bytes{1}, &error));
    EXPECT_FALSE(error.empty());
    // A regular file where the folder should be.
    EXPECT_FALSE(writeFileAtomically(dir / "keep.bin/child", Bytes{1}, &error));
    EXPECT_EQ(readFile(path), (Bytes{7, 7}));
    EXPECT_EQ(fileCount(dir.path()), 2u);
}

TEST(AtomicFile, NewFilesNeverReplaceOldOnes) {
    testing::TempFolder dir;
    std::vector<std::string> paths;
    for (uint8_t i = 0; i < 3; ++i) paths.push_back(writeNewFile(dir.path(), "shot", ".png", Bytes{i}));
    EXPECT_EQ(paths, (std::vector<std::string>{dir / "shot.png", dir / "shot-2.png", dir / "shot-3.png"}));
    for (uint8_t i = 0; i < 3; ++i) EXPECT_EQ(readFile(paths[i]), (Bytes{i}));
    EXPECT_EQ(fileCount(dir.path()), 3u);
    std::string error;
    EXPECT_EQ(writeNewFile(dir / "shot.png", "x", ".png", Bytes{1}, &error), "");
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace rt
