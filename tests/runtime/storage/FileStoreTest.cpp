/*
 * Checks how names and addresses become paths, and that nothing outside the permitted folders is
 * reached. Pure text rules come first, then a store on a real tree with links, a pipe and a
 * device, then the mapping of addresses and environment variables to the application's folders.
 * Refusals come back as empty or false results, for file reads together with an error text. The
 * last test changes variables of the whole process, so it must not run beside threads that read
 * them.
 */
#include "runtime/storage/FileStore.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>

#include "runtime/storage/AppFolders.h"
#include "runtime/storage/SafePath.h"
#include "TempFolder.h"

namespace rt {
namespace {

namespace fs = std::filesystem;

// Backslashes count as separators, and empty or "." segments drop out, so "a/./b\c" becomes
// "a/b/c". A path that ends at the folder itself, such as "a/.." or ".", is refused just like one
// that climbs out of it.
TEST(SafePath, NormalisesOrRefuses) {
    const std::pair<const char*, const char*> cases[] = {
        {"a.mod", "a.mod"},
        {"ads/desktop.xml", "ads/desktop.xml"},
        {"a/./b\\c", "a/b/c"},
        {"a//b/", "a/b"},
        {"../x", nullptr},
        {"a/../../x", nullptr},
        {"a/..", nullptr},
        {"..\\x", nullptr},
        {"/etc/passwd", nullptr},
        {"\\share", nullptr},
        {"", nullptr},
        {".", nullptr},
        {"a\nb", nullptr},
    };
    // A null second entry means that normalise must return nothing.
    for (const auto& [in, out] : cases) {
        auto n = SafePath::normalise(in);
        if (out) {
            ASSERT_TRUE(n) << in;
            EXPECT_EQ(*n, out);
        } else {
            EXPECT_FALSE(n) << in;
        }
    }
}

TEST(FileStore, ReadsWritesAndRemovesInsideItsFolder) {
    test::TempFolder dir;
    // The root does not exist yet: queries on it answer false or empty, and the first write
    // creates it together with the "daily" folder.
    FileStore files(dir / "root");
    EXPECT_FALSE(files.exists("daily/level1.xml"));
    EXPECT_FALSE(files.readText("daily/level1.xml"));
    ASSERT_TRUE(files.writeText("daily/level1.xml", "<a/>")) << files.lastError();
    EXPECT_TRUE(files.exists("daily/level1.xml"));
    EXPECT_TRUE(files.isFolder("daily"));
    EXPECT_EQ(*files.readText("daily/level1.xml"), "<a/>");
    ASSERT_TRUE(files.writeBytes("b.bin", Bytes{0, 1, 255}));
    EXPECT_EQ(*files.readBytes("b.bin"), (Bytes{0, 1, 255}));
    // The escape \xBF ends at the "t" because that is no hexadecimal digit, so the literal is
    // three mark bytes followed by four letters.
    ASSERT_TRUE(files.writeText("b.bin", "\xEF\xBB\xBFtext"));
    EXPECT_EQ(*files.readText("b.bin"), "text");  // a byte-order mark is not part of the text
    EXPECT_TRUE(files.createFolder("x/y"));
    EXPECT_TRUE(files.isFolder("x/y"));
    EXPECT_TRUE(files.remove("b.bin"));
    EXPECT_FALSE(files.exists("b.bin"));
    // Removing a missing file succeeds, so callers need not check for it first. A refused path
    // does return false, as the next test shows.
    EXPECT_TRUE(files.remove("b.bin"));  // already gone
    EXPECT_FALSE(files.readBytes("daily"));  // a folder is not a file
}

TEST(FileStore, PathsLeavingTheFolderAreRefused) {
    test::TempFolder dir;
    dir.write("outside.txt", "secret");
    fs::create_directories(dir / "root");
    // The link leads to the parent of the root. "link/outside.txt" therefore holds no ".." and
    // passes as text; it can be refused only by looking at where the link goes on disk.
    fs::create_symlink(dir.path(), dir / "root" / "link");
    FileStore files(dir / "root");
    for (const char* p : {"../outside.txt", "link/outside.txt", "/etc/hostname", "a/../../outside.txt"}) {
        SCOPED_TRACE(p);
        EXPECT_FALSE(files.readText(p));
        EXPECT_NE(files.lastError().find("refused"), std::string::npos);
        EXPECT_FALSE(files.writeText(p, "x"));
        EXPECT_FALSE(files.remove(p));
    }
    // The refused writes and removals must also have had no effect on the file outside.
    EXPECT_EQ(dir.read("outside.txt"), "secret");
}

// The kind of file has to be settled before reading: /dev/zero has no end, and a plain blocking
// open of a pipe with no writer would hang the test. A link is judged by its target, so one to a
// regular file is read.
TEST(FileStore, OnlyRegularFilesWithinTheirBudgetAreRead) {
    test::TempFolder dir;
    dir.write("four.txt", "1234");
    dir.write("five.txt", "12345");
    fs::create_symlink(dir / "four.txt", dir / "link-to-file");
    fs::create_symlink("/dev/zero", dir / "link-to-zero");
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    fs::create_directories(dir / "folder");
    struct Case {
        const char* name;
        const char* text;  // what is read, or null when refused
        const char* reason;
    };
    const Case cases[] = {
        {"four.txt", "1234", ""},
        {"link-to-file", "1234", ""},
        {"five.txt", nullptr, "is larger than 4 bytes"},
        {"link-to-zero", nullptr, "is not a regular file"},
        {"pipe", nullptr, "is not a regular file"},
        {"folder", nullptr, "is a folder"},
        {"missing", nullptr, "cannot open"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // The budget is inclusive: with 4 bytes allowed, "1234" is read and "12345" is refused.
        auto bytes = FileStore::readFile(dir / c.name, &error, 4);
        if (c.text) {
            ASSERT_TRUE(bytes) << error;
            EXPECT_EQ(std::string(bytes->begin(), bytes->end()), c.text);
        } else {
            EXPECT_FALSE(bytes);
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        }
    }
    // The store's own reads refuse the same special files.
    FileStore files(dir.path());
    EXPECT_FALSE(files.readBytes("link-to-zero"));
    EXPECT_FALSE(files.readBytes("pipe"));
    // The five bytes refused above are read here, because the budget of 4 belonged to that call
    // alone.
    EXPECT_EQ(*files.readText("five.txt"), "12345");
}

TEST(AppFolders, AddressesResolveOnlyInsideTheFolders) {
    test::TempFolder dir;
    // The order is packaged, storage, documents, pictures.
    AppFolders folders({dir / "packaged", dir / "storage", dir / "docs", dir / "pics"});
    dir.write("storage/combopicker.mod", "x");
    std::string url = folders.storageUrl("combopicker.mod");
    EXPECT_EQ(url.rfind("file://", 0), 0u);
    EXPECT_EQ(folders.resolveUrl(url), dir / "storage" / "combopicker.mod");
    // A bare name is looked up in the packaged folder, whereas a file address must point into one
    // of the folders. Percent escapes are decoded first, so "a%20b.png" names "a b.png". Neither
    // of these two files exists, so resolving does not require one.
    EXPECT_EQ(folders.resolveUrl("game.mod"), dir / "packaged" / "game.mod");
    EXPECT_EQ(folders.resolveUrl("file://" + (dir / "docs" / "a%20b.png").string()), dir / "docs" / "a b.png");
    EXPECT_EQ(folders.storageUrl("../x"), "");
    // These fail for different reasons: climbing out, a foreign scheme, an absolute path outside
    // the folders, a file address without a leading slash, and an escape that decodes to a zero
    // byte.
    for (std::string bad : {std::string("../storage/x"), std::string("http://example.com/game.mod"),
                            "file://" + (dir / "storage" / ".." / ".." / "etc").string(), std::string("file:///etc/passwd"),
                            std::string("file://relative"), std::string("file:///a%00b")})
        EXPECT_FALSE(folders.resolveUrl(bad)) << bad;
}

TEST(AppFolders, DefaultsFollowTheEnvironment) {
    test::TempFolder dir;
    // Copied into a string because the pointer from getenv may no longer be valid after setenv.
    std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    // The last part of the program's path names the storage folder. XDG_DATA_HOME is used directly
    // as its parent; without it, the parent is .local/share under HOME.
    auto paths = AppFolders::defaults(dir / "bin" / "wobbleton");
    EXPECT_EQ(paths.storage, dir / "wobbleton");
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", dir.path().c_str(), 1);
    paths = AppFolders::defaults(dir / "bin" / "wobbleton");
    EXPECT_EQ(paths.storage, dir / ".local" / "share" / "wobbleton");
    // A "packaged" folder beside the program is chosen when it exists.
    fs::create_directories(dir / "bin" / "packaged");
    EXPECT_EQ(AppFolders::defaults(dir / "bin" / "wobbleton").packaged, dir / "bin" / "packaged");
    ::setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
}  // namespace rt
