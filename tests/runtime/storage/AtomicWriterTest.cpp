/*
 * Drives AtomicWriter on a real temporary folder and checks what is left on disk, since a write
 * counts as whole only if no stray file stays beside the target. Plain writes replace a target,
 * while writeNew picks a free name. The beforeRename hook stops a write just before the new file
 * gets its name, and the stale-file sweep then cleans the folder.
 */
#include "runtime/storage/AtomicWriter.h"

#include <gtest/gtest.h>

#include <iterator>

#include "TempFolder.h"

namespace rt {
namespace {

namespace fs = std::filesystem;

// Counts hidden entries and folders too, but does not descend, so a leftover temporary shows up as
// one entry too many.
size_t entryCount(const fs::path& folder) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(AtomicWriter, WritesAndReplacesWholeFiles) {
    test::TempFolder dir;
    AtomicWriter writer;
    const fs::path path = dir / "sub/folder/image_for_share.jpg";
    EXPECT_TRUE(writer.write(path, Bytes{1, 2, 3}, nullptr));
    // Three bytes are followed by one: had the old file been overwritten in place without
    // truncation, bytes 2 and 3 would still be read back.
    EXPECT_TRUE(writer.write(path, Bytes{9}, nullptr));
    EXPECT_EQ(dir.read("sub/folder/image_for_share.jpg"), "\x09");
    EXPECT_EQ(entryCount(dir / "sub/folder"), 1u) << "no temporary file is left";
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::others_read, fs::perms::others_read);
}

TEST(AtomicWriter, FailureLeavesTheOldFile) {
    test::TempFolder dir;
    AtomicWriter writer;
    const fs::path path = dir / "keep.bin";
    ASSERT_TRUE(writer.write(path, Bytes{7, 7}, nullptr));
    // A folder in the way of the target: nothing changes.
    fs::create_directories(dir / "blocked/inner");
    std::string error;
    EXPECT_FALSE(writer.write(dir / "blocked", Bytes{1}, &error));
    EXPECT_FALSE(error.empty());
    // A regular file where the folder should be.
    error.clear();
    EXPECT_FALSE(writer.write(dir / "keep.bin/child", Bytes{1}, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(dir.read("keep.bin"), "\x07\x07");
    // The two entries are keep.bin and blocked, so neither refused write left a temporary behind.
    EXPECT_EQ(entryCount(dir.path()), 2u);
}

TEST(AtomicWriter, NewFilesNeverReplaceOldOnes) {
    test::TempFolder dir;
    AtomicWriter writer;
    std::vector<fs::path> paths;
    for (uint8_t i = 0; i < 3; ++i) paths.push_back(writer.writeNew(dir.path(), "shot", ".png", Bytes{i}, nullptr));
    EXPECT_EQ(paths, (std::vector<fs::path>{dir / "shot.png", dir / "shot-2.png", dir / "shot-3.png"}));
    for (uint8_t i = 0; i < 3; ++i) EXPECT_EQ(dir.read(paths[i].filename().string()), std::string(1, char(i)));
    EXPECT_EQ(entryCount(dir.path()), 3u);
    std::string error;
    // The parent here is a regular file. An empty path is how writeNew reports failure.
    EXPECT_EQ(writer.writeNew(dir / "shot.png", "x", ".png", Bytes{1}, &error), fs::path());
    EXPECT_FALSE(error.empty());

    // A crash before the new name is taken leaves no file under it.
    writer.beforeRename = [](const fs::path&) { return false; };
    EXPECT_EQ(writer.writeNew(dir.path(), "shot", ".png", Bytes{4}, &error), fs::path());
    EXPECT_FALSE(fs::exists(dir / "shot-4.png"));
    // Whatever the interrupted write left is swept here, which brings the count back to the three
    // finished shots.
    AtomicWriter::removeStaleTemporaries(dir.path());
    EXPECT_EQ(entryCount(dir.path()), 3u);
}

}  // namespace
}  // namespace rt
