#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

// The application run headless on a module whose start-up trigger computes, saves, changes,
// reloads and saves again; what it leaves in the storage folder is the saved games' JSON.
class HeadlessSave : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "wob-headless-save-XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path writeModule() {
        fs::path file = dir / "save.mod";
        int err = 0;
        zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        EXPECT_TRUE(z);
        const fs::path source = fs::path(WOB_TEST_DATA_DIR) / "save-game";
        for (const char* name : {"module.xml", "definition.xml"})
            EXPECT_GE(zip_file_add(z, name, zip_source_file(z, (source / name).c_str(), 0, -1), 0), 0);
        EXPECT_EQ(zip_close(z), 0);
        return file;
    }
    // The JSON file of a storage object, wherever the store keeps it below the folder.
    nlohmann::json stored(const fs::path& folder, const std::string& name) {
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.path().filename() == name + ".json") {
                std::ifstream in(entry.path());
                return nlohmann::json::parse(in);
            }
        ADD_FAILURE() << name << " not stored";
        return {};
    }

    fs::path dir;
};

TEST_F(HeadlessSave, ComputedValuesAreSavedAndReloaded) {
    fs::path store = dir / "store";
    std::string command = std::string(WOBBLETON_EXE) + " --headless --frames 10 --storage '" + store.string() +
                          "' --module '" + writeModule().string() + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string output;
    char buf[512];
    while (size_t n = std::fread(buf, 1, sizeof buf, pipe)) output.append(buf, n);
    int status = ::pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;

    auto first = stored(store, "com.sorrelby.tessaloom.saveState-1");
    EXPECT_EQ(first["customVariable-1"], "0.3");
    EXPECT_EQ(first["customVariable-2"], "");
    EXPECT_EQ(first["menuItem-1-width"], 32);
    EXPECT_EQ(first["menuItem-1-x"], 4.0);
    auto saved = stored(store, "com.sorrelby.tessaloom.saveString-2");
    EXPECT_EQ(saved["string"], "0.34");  // the reloaded sum joined with the item's x
    auto third = stored(store, "com.sorrelby.tessaloom.saveState-3");
    EXPECT_EQ(third["customVariable-1"], "0.3");
    EXPECT_EQ(third["customVariable-2"], "0.34");
    EXPECT_EQ(third["menuItem-1-height"], 24);  // the reloaded size
}

}  // namespace
