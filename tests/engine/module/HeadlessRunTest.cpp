#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "runtime/graphics/PngCodec.h"

namespace {

namespace fs = std::filesystem;

// The application run headless on a module packed from a data folder; the checks read the
// screenshot it leaves.
class HeadlessRun : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "wob-headless-run-XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
    }
    void TearDown() override { fs::remove_all(dir); }

    // Packs every file of data/<game> into a module archive.
    fs::path pack(const std::string& game) {
        fs::path file = dir / (game + ".mod");
        int err = 0;
        zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        EXPECT_TRUE(z);
        const fs::path source = fs::path(WOB_TEST_DATA_DIR) / game;
        for (const auto& entry : fs::recursive_directory_iterator(source)) {
            if (!entry.is_regular_file()) continue;
            std::string name = fs::relative(entry.path(), source).generic_string();
            EXPECT_GE(zip_file_add(z, name.c_str(), zip_source_file(z, entry.path().c_str(), 0, -1), 0), 0);
        }
        EXPECT_EQ(zip_close(z), 0);
        return file;
    }

    // Runs the application with the given arguments and the module; returns the screenshot.
    std::shared_ptr<rt::BitmapData> run(const std::string& game, const std::string& arguments) {
        fs::path shot = dir / "out.png";
        std::string command = std::string(WOBBLETON_EXE) + " --headless --storage '" + (dir / "store").string() +
                              "' --module '" + pack(game).string() + "' --screenshot '" + shot.string() + "' " +
                              arguments + " 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        EXPECT_TRUE(pipe);
        if (!pipe) return nullptr;
        std::string output;
        char buf[512];
        while (size_t n = std::fread(buf, 1, sizeof buf, pipe)) output.append(buf, n);
        int status = ::pclose(pipe);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
        std::ifstream in(shot, std::ios::binary);
        std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string error;
        auto picture = rt::codec::decodePng(reinterpret_cast<const uint8_t*>(png.data()), png.size(), error);
        EXPECT_TRUE(picture) << error << "\n" << output;
        return picture;
    }

    fs::path dir;
};

TEST_F(HeadlessRun, ScreenshotShowsTheStartupMenuWithItsPicturesAndText) {
    auto shot = run("test-game", "--frames 5");
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->width(), 1024);
    EXPECT_EQ(shot->getPixel32(1, 1), 0xFF112233u);        // the module's picture, top-left
    EXPECT_EQ(shot->getPixel32(110, 310), 0xFF00FF00u);    // the loading bar
    EXPECT_EQ(shot->getPixel32(900, 550), 0xFF203040u);    // the background rectangle
    int lit = 0;  // white title text drawn over the background
    for (int y = 100; y < 160; ++y)
        for (int x = 300; x < 700; ++x)
            if ((shot->getPixel32(x, y) & 0xFFFFFFu) > 0xC0C0C0u) ++lit;
    EXPECT_GT(lit, 50);
}

// Clicks at the red button of the startup menu and then at the yellow button of the menu it
// opened; the loaded-game trigger has meanwhile grown the square of the third menu.
TEST_F(HeadlessRun, ScriptedClicksLeadThroughTheMenus) {
    std::ofstream(dir / "input.txt") << "# the red button, then the yellow one\n"
                                        "10 click 150 150\n"
                                        "14 click 700 350\n";
    auto shot = run("click-game", "--frames 18 --input '" + (dir / "input.txt").string() + "'");
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->getPixel32(900, 550), 0xFF800080u);  // third menu's background
    EXPECT_EQ(shot->getPixel32(250, 180), 0xFF00FFFFu);  // the square after its resize
    EXPECT_EQ(shot->getPixel32(700, 350), 0xFF800080u);  // no yellow button any more

    // Without the second click the second menu stays.
    std::ofstream(dir / "input.txt") << "10 click 150 150\n";
    shot = run("click-game", "--frames 18 --input '" + (dir / "input.txt").string() + "'");
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->getPixel32(900, 550), 0xFF008000u);
    EXPECT_EQ(shot->getPixel32(700, 350), 0xFFFFFF00u);
}

}  // namespace
