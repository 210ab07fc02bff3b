// The packer behind game.mod: manifests, safe archive paths, and no half-written archives.
#include "tools/modpack/ModulePacker.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <fstream>

#include "tests/game/ScratchFolder.h"

namespace modpack {
namespace {

namespace fs = std::filesystem;

// The first record ends in CR LF and the second in LF. The expected source "/src/a b.png" has no
// trailing CR, so both endings must be accepted, and since a tab separates the two fields, spaces
// survive on either side of it.
TEST(ModulePacker, ManifestLinesKeepSpacesInPathsAndSkipCommentsAndBlankLines) {
    std::vector<PackEntry> entries;
    std::string error;
    ASSERT_TRUE(readManifest("# comment\n\nassets/BOTTOM/Layer20_bot 2 TOP.png\t/src/a b.png\r\nmodule.xml\tm.xml\n",
                             entries, error))
        << error;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].archivePath, "assets/BOTTOM/Layer20_bot 2 TOP.png");
    EXPECT_EQ(entries[0].sourceFile, "/src/a b.png");
    EXPECT_EQ(entries[1].sourceFile, "m.xml");
}

TEST(ModulePacker, BadManifestLinesAreRefusedWithTheirLineNumber) {
    // The first three lines lack a tab, a path or a source. The others are well formed but name a
    // path that climbs out, is absolute, has an empty or "." part, uses a backslash or ends as a
    // folder.
    const struct {
        const char* line;
        const char* says;
    } cases[] = {
        {"no-tab-here", "expected"},
        {"\tsource", "expected"},
        {"path\t", "expected"},
        {"../outside\tsource", "not a path inside"},
        {"/absolute\tsource", "not a path inside"},
        {"a//b\tsource", "not a path inside"},
        {"a/./b\tsource", "not a path inside"},
        {"a\\b\tsource", "not a path inside"},
        {"folder/\tsource", "not a path inside"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The list starts with one entry so that the size check catches both slips: adding the
        // good first line before the refusal would give 2, and clearing the list would give 0.
        std::vector<PackEntry> entries{{"kept", "kept"}};
        std::string error;
        // A good line goes in front of the bad one, so the reported number has to be counted and
        // cannot simply be 1.
        EXPECT_FALSE(readManifest(std::string("ok\tfile\n") + c.line + "\n", entries, error));
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(entries.size(), 1u) << "a refused manifest gives nothing";
    }
}

struct PackerFiles : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = wob::gametest::scratchFolder("wob_modpack_");
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string write(const std::string& name, const std::string& text) {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the path is handed out.
        std::ofstream(dir / name, std::ios::binary) << text;
        return (dir / name).string();
    }
    // Lists entry names in the archive's index order. An archive that cannot be opened gives an
    // empty list, which then fails the comparison in the calling test.
    static std::vector<std::string> names(const std::string& file) {
        int code = 0;
        zip_t* zip = zip_open(file.c_str(), ZIP_RDONLY, &code);
        std::vector<std::string> out;
        if (!zip) return out;
        for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) out.push_back(zip_get_name(zip, i, 0));
        zip_discard(zip);
        return out;
    }
};

TEST_F(PackerFiles, EntriesGoInManifestOrder) {
    const std::string a = write("a.txt", "A"), b = write("b.txt", "B");
    std::string error;
    const std::string out = (dir / "out.mod").string();
    // The "z" path comes before the "a" path, so a packer that sorted its entries would fail here.
    ASSERT_TRUE(writeArchive({{"z/last name.txt", a}, {"a/first.txt", b}}, out, error)) << error;
    EXPECT_EQ(names(out), (std::vector<std::string>{"z/last name.txt", "a/first.txt"}));
    EXPECT_FALSE(fs::exists(out + ".part"));
}

TEST_F(PackerFiles, AFailedPackLeavesTheEarlierArchiveUntouched) {
    const std::string a = write("a.txt", "A");
    const std::string out = (dir / "out.mod").string();
    std::string error;
    // This first pack has to succeed, because the archive holding only one.txt is what both
    // failing packs below are measured against.
    ASSERT_TRUE(writeArchive({{"one.txt", a}}, out, error)) << error;

    // Both cases begin with a valid entry and go wrong at the second, so the failure comes after a
    // usable start. The error must name the missing file or the repeated path.
    const struct {
        std::vector<PackEntry> entries;
        const char* says;
    } cases[] = {
        {{{"two.txt", a}, {"gone.txt", (dir / "missing.txt").string()}}, "missing"},
        {{{"two.txt", a}, {"two.txt", a}}, "packed twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        error.clear();
        EXPECT_FALSE(writeArchive(c.entries, out, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(names(out), (std::vector<std::string>{"one.txt"}));
        EXPECT_FALSE(fs::exists(out + ".part"));
    }
}

}  // namespace
}  // namespace modpack
