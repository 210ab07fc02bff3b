// Headless runs of the shipped game repeat exactly: the same input script gives the same last
// frame and the same files, random dressing, save-slot dates and photo names included.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "tests/app/AppTestSupport.h"

namespace wob {
namespace {

namespace fs = std::filesystem;

struct RepeatableRun : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = apptest::scratchFolder("wob_repeat_");
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    struct Outcome {
        std::string screenshot;
        std::map<std::string, std::string> files;  // the storage folder: saves and photos
    };
    // One run of the executable on the input script, with a storage folder of its own.
    Outcome play(const std::string& name, const std::string& script) {
        const fs::path input = dir / (name + ".txt"), shot = dir / (name + ".png"), storage = dir / name;
        apptest::writeText(input, script);
        std::string output;
        EXPECT_EQ(apptest::runWobbleton("--headless --frames 250 --input '" + input.string() + "' --storage '" +
                                            storage.string() + "' --screenshot '" + shot.string() + "'",
                                        output),
                  0)
            << output;
        EXPECT_EQ(output, "") << "a clean run says nothing";
        return {apptest::readText(shot), apptest::filesUnder(storage)};
    }
};

TEST_F(RepeatableRun, TheSameScriptGivesTheSameFrameAndFilesRandomButtonIncluded) {
    // Start, three presses of the random button, save to the slot, take a photo. The host's
    // one-second start-up and the three-second splash come first: the game starts on frame 124.
    const std::string start = "140 click 512 355\n";
    const std::string rest = "180 click 824 416\n195 click 934 530\n";
    const std::string random = "155 click 90 416\n163 click 90 416\n171 click 90 416\n";
    const Outcome first = play("first", start + random + rest);
    const Outcome second = play("second", start + random + rest);
    ASSERT_FALSE(first.screenshot.empty());
    EXPECT_TRUE(first.screenshot == second.screenshot) << "the last frames differ";

    ASSERT_EQ(first.files.size(), 3u) << "the save file, the photo and the install's own id";
    EXPECT_EQ(first.files.count(".uniqid"), 1u);
    bool photo = false;
    for (const auto& [name, bytes] : first.files) {
        SCOPED_TRACE(name);
        photo = photo || name.ends_with(".png");
        auto other = second.files.find(name);
        ASSERT_NE(other, second.files.end()) << "the second run named its file differently";
        EXPECT_TRUE(bytes == other->second) << "the file's bytes differ";
    }
    EXPECT_TRUE(photo);

    // The random presses matter: without them the doll and the saved slot are others.
    const Outcome unpressed = play("unpressed", start + rest);
    EXPECT_FALSE(unpressed.screenshot == first.screenshot);
}

}  // namespace
}  // namespace wob
