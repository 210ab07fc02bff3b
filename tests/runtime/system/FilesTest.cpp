/*
 * Checks the order in which user folders are chosen: an absolute path from the environment, then
 * an existing folder under an absolute HOME, then one under the storage path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "runtime/system/UserFolders.h"
#include "tests/runtime/system/TempFolder.h"

namespace rt {
namespace {

namespace fs = std::filesystem;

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
        // Looking variables up in the table keeps the real environment out of the test. The
        // returned pointers stay valid because c.env outlives folders.
        UserFolders folders("/store", [&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        });
        // In the first case only Pictures exists under HOME, so documents falls back to
        // /store/Documents.
        EXPECT_EQ(folders.pictures(), c.pictures);
        EXPECT_EQ(folders.documents(), c.documents);
    }
}

}  // namespace
}  // namespace rt
