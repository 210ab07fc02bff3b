/*
 * Drives AppRunner inside the test process, and the built executable as a child process, and
 * checks frame counts, clicks, messages, screenshots and exit statuses. In-process tests either
 * call start(), then step() until it returns false, then finish(), or let run() do it all; the
 * stepwise form leaves room to put a button on the stage before the first frame. The application
 * instance and the folders are process-wide, so the fixture replaces them before each test and
 * puts the folders back afterwards.
 */
#include "app/AppRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <optional>
#include <sstream>

#include "runtime/backends/headless/HeadlessBackend.h"
#include "runtime/backends/sdl/SdlBackend.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/NativeWindow.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/graphics/ImageCodec.h"
#include "runtime/storage/AppFolders.h"
#include "runtime/system/NativeApplication.h"
#include "tests/app/AppTestSupport.h"

namespace wob {
namespace {

namespace fs = std::filesystem;

struct AppFixture : ::testing::Test {
    fs::path dir;
    std::ostringstream messages;

    // Empty until SetUp has swapped the folders; TearDown dereferences it to put the old ones
    // back.
    std::optional<rt::AppFolders> savedFolders;

    void SetUp() override {
        // A new instance for each test, so listeners added by one test are not heard in the next.
        rt::NativeApplication::setInstance(std::make_shared<rt::NativeApplication>());
        dir = apptest::scratchFolder("wob_app_");
        // The name is built from the process id and the test name, so a folder left by an earlier
        // process with the same id would be picked up again; it is emptied first.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // In-process runs see an empty packaged folder (no game module: an empty white stage)
        // and keep their data inside the test's folder.
        savedFolders = apptest::useFoldersIn(dir);
    }
    void TearDown() override {
        // The old folders come back before the directory is deleted, so the current folders do not
        // point at paths that are gone.
        rt::AppFolders::setCurrent(*savedFolders);
        fs::remove_all(dir);
        rt::NativeApplication::setInstance(nullptr);
    }
    std::string write(const std::string& name, const std::string& text) {
        // The stream is a temporary and closes at the end of this statement, so the text is on
        // disk before the path is handed to a runner.
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
    // A blue 30 x 30 button at (10, 10) on the stage, for scripted clicks to hit or miss.
    static std::shared_ptr<rt::Sprite> addButton(rt::Stage& stage) {
        auto button = std::make_shared<rt::Sprite>();
        // Covers pixels 10 to 39 on both axes: the scripted click at (25, 25) hits it and the one
        // at (150, 50) misses.
        button->addChild(std::make_shared<rt::Bitmap>(rt::BitmapData::create(30, 30, false, 0xFF0000FF)));
        button->setX(10);
        button->setY(10);
        stage.addChild(button);
        return button;
    }
    static std::vector<uint8_t> readBytes(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static std::shared_ptr<rt::BitmapData> readPng(const fs::path& p) {
        // A file that cannot be opened reads as no bytes, so callers assert on the picture before
        // using it.
        auto bytes = readBytes(p);
        return rt::decodeImage(bytes.data(), bytes.size());
    }
};

TEST_F(AppFixture, HeadlessRunDeliversScriptedClicksAtTheirFramesOnAManualClock) {
    AppOptions o;
    o.headless = true;
    o.frames = 6;
    o.width = 200;
    o.height = 100;
    o.inputFile = write("input.txt", "# press the button\n4 click 25 25\nbad line\n5 click 150 50\n");
    o.screenshotFile = (dir / "last.png").string();
    AppRunner app(o, messages);
    ASSERT_TRUE(app.start()) << messages.str();

    auto button = addButton(app.stage());
    std::vector<uint64_t> clicks;
    std::vector<double> times;
    // frameCount() counts finished frames. A click for frame 4 is delivered when three are done,
    // so 3 + 1 gives the frame it belongs to.
    button->addEventListener(rt::MouseEvent::CLICK, [&](rt::Event&) { clicks.push_back(app.loop().frameCount() + 1); });
    app.loop().addFrameListener([&] { times.push_back(app.loop().nowMs()); });

    int frames = 0;
    while (app.step()) ++frames;
    // The step that runs the last frame already returns false, so five steps return true and the
    // sixth ends the loop.
    EXPECT_EQ(frames + 1, 6);
    EXPECT_EQ(app.finish(), 0);

    EXPECT_EQ(clicks, (std::vector<uint64_t>{4}));
    EXPECT_EQ(app.loop().frameCount(), 6u);
    ASSERT_EQ(times.size(), 6u);
    EXPECT_DOUBLE_EQ(times[0], 0);
    // The manual clock moves 1000/30 ms per frame from 0, so the sixth frame is at about 166.7 ms
    // however fast the test runs.
    EXPECT_DOUBLE_EQ(times[5], 5 * 1000.0 / 30);
    EXPECT_NE(messages.str().find("line 3"), std::string::npos) << messages.str();

    auto shot = readPng(dir / "last.png");
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 200);
    EXPECT_EQ(shot->height(), 100);
    // Inside the button, so the screenshot holds what was added to the stage after start().
    EXPECT_EQ(shot->getPixel32(20, 20), 0xFF0000FFu);
    EXPECT_EQ(shot->getPixel32(100, 80), 0xFFFFFFFFu);  // the empty stage is white
}

// The same script in a window (SDL's dummy video driver): its bad lines are reported alike and
// its clicks reach the game at their frames through the window's events. The frames are stepped
// here without the window's wait for the next one.
TEST_F(AppFixture, WindowedRunPlaysTheInputScriptInItsWindow) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!driver || std::string(driver) != "dummy") GTEST_SKIP() << "runs with SDL_VIDEODRIVER=dummy (as ctest sets it)";
    AppOptions o;
    o.width = 200;
    o.height = 100;
    o.inputFile = write("input.txt", "3 click 25 25\nnot a line\n5 click 150 50\n");
    AppRunner app(o, messages);
    ASSERT_TRUE(app.start()) << messages.str();
    EXPECT_FALSE(app.headless());
    // Input polling and the script's counters belong to the window backend, so the test needs the
    // concrete type.
    auto* window = dynamic_cast<rt::SdlBackend*>(app.backend());
    ASSERT_TRUE(window);
    // The two clicks; the malformed line adds no action.
    EXPECT_EQ(window->inputScript().actions().size(), 2u);
    EXPECT_NE(messages.str().find("input.txt line 2"), std::string::npos) << messages.str();

    auto button = addButton(app.stage());
    std::vector<uint64_t> clicks;
    button->addEventListener(rt::MouseEvent::CLICK, [&](rt::Event&) { clicks.push_back(app.loop().frameCount() + 1); });
    for (int i = 0; i < 6; ++i) {
        // Polling comes before the frame. On the third pass two frames are finished, so the click
        // for frame 3 is recorded as 2 + 1.
        window->pollInput(app.stage(), app.loop());
        app.loop().runFrame();
    }
    EXPECT_EQ(clicks, (std::vector<uint64_t>{3}));
    // Counts both clicks, including the one that missed the button.
    EXPECT_EQ(window->scriptedDelivered(), 2u);
    EXPECT_EQ(app.finish(), 0);
}

TEST_F(AppFixture, WithoutAFrameCountAHeadlessRunLastsUntilItsScriptEnds) {
    AppOptions o;
    o.headless = true;
    o.inputFile = write("input.txt", "9 move 1 1\n");
    AppRunner app(o, messages);
    EXPECT_EQ(app.run(), 0);
    // The script's only action is at frame 9, so that is the last frame run.
    EXPECT_EQ(app.loop().frameCount(), 9u);

    // With neither a frame count nor a script, the run is a single frame.
    AppOptions none;
    none.headless = true;
    AppRunner single(none, messages);
    EXPECT_EQ(single.run(), 0);
    EXPECT_EQ(single.loop().frameCount(), 1u);
}

// A port that would open windows, to show the run puts its backend's own in place.
class AlwaysWindows final : public rt::NativeWindowPort {
public:
    // True here but false from the port of a headless run, so isSupported() shows which of the two
    // is in place.
    bool supported() const override { return true; }
    std::shared_ptr<rt::NativeWindow> open(const rt::NativeWindowInitOptions&) override { return nullptr; }
};

TEST_F(AppFixture, HeadlessRunsHaveNoFurtherWindows) {
    // Must be set before start(), which is what replaces it.
    rt::NativeWindow::setPort(std::make_shared<AlwaysWindows>());
    AppOptions o;
    o.headless = true;
    o.frames = 1;
    AppRunner app(o, messages);
    ASSERT_TRUE(app.start());
    EXPECT_FALSE(rt::NativeWindow::isSupported());
    EXPECT_FALSE(rt::NativeWindow::create({}));
    EXPECT_EQ(app.finish(), 0);
    // finish() leaves no port at all; it does not bring back the one set before the run.
    EXPECT_FALSE(rt::NativeWindow::port());
}

TEST_F(AppFixture, MissingInputFileIsReportedAndTheRunGoesOn) {
    AppOptions o;
    o.headless = true;
    o.frames = 2;
    o.inputFile = (dir / "nope.txt").string();
    AppRunner app(o, messages);
    // A script that cannot be read costs a message only: both frames run and the status stays 0.
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(app.loop().frameCount(), 2u);
    EXPECT_NE(messages.str().find("nope.txt"), std::string::npos);
}

TEST_F(AppFixture, UnwritableScreenshotFailsTheRunAndLeavesNoFile) {
    AppOptions o;
    o.headless = true;
    o.frames = 1;
    // The folder to write into is a plain file.
    std::string blocker = write("blocker", "not a folder");
    // A path below a plain file cannot be created, so the write is certain to fail.
    o.screenshotFile = blocker + "/shot.png";
    AppRunner app(o, messages);
    EXPECT_EQ(app.run(), 1);
    EXPECT_NE(messages.str().find("screenshot not written"), std::string::npos);
    // "not a folder" is 12 bytes; the same size afterwards shows the blocking file was not
    // overwritten.
    EXPECT_EQ(fs::file_size(blocker), 12u);
}

TEST_F(AppFixture, TheBackKeyEndsTheRunEarly) {
    AppOptions o;
    o.headless = true;
    o.frames = 10;
    o.inputFile = write("input.txt", "3 key 16777238\n");
    AppRunner app(o, messages);
    EXPECT_EQ(app.run(), 0);
    // The key arrives before frame 3 runs, so only two of the ten frames are finished, and the run
    // still ends with status 0.
    EXPECT_EQ(app.loop().frameCount(), 2u);
}

TEST_F(AppFixture, TheDesktopIsLaunchedOnceWithNoArguments) {
    std::vector<size_t> launches;  // the number of arguments of each launch
    // Added before the run, because the launch is announced during it. The runner uses the
    // instance made in SetUp.
    rt::NativeApplication::instance()->addEventListener(rt::InvokeEvent::INVOKE, [&](rt::Event& e) {
        if (auto* invoke = e.as<rt::InvokeEvent>()) launches.push_back(invoke->arguments.size());
    });
    AppOptions o;
    o.headless = true;
    o.frames = 3;
    AppRunner app(o, messages);
    EXPECT_EQ(app.run(), 0);
    // One element means one launch; its value 0 means no arguments.
    EXPECT_EQ(launches, (std::vector<size_t>{0}));
}

// The executable itself, as a separate process.
using apptest::runWobbleton;

TEST_F(AppFixture, ExecutableWritesAScreenshotOfTheRightSize) {
    std::string output;
    fs::path shot = dir / "out.png";
    ASSERT_EQ(runWobbleton("--headless --frames 3 --size 320x240 --screenshot '" + shot.string() + "'", output), 0)
        << output;
    auto picture = readPng(shot);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 320);
    EXPECT_EQ(picture->height(), 240);

    // runWobbleton appends to output, so it is cleared between runs. The second run writes over
    // the same file, and the default size must replace 320 x 240.
    output.clear();
    ASSERT_EQ(runWobbleton("--headless --frames 3 --screenshot '" + shot.string() + "'", output), 0) << output;
    picture = readPng(shot);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 1024);
    EXPECT_EQ(picture->height(), 600);
}

// A root module that cannot run: one line naming the file and the reason, without --verbose,
// and exit status 1, headless and in a window alike.
TEST_F(AppFixture, ExecutableEndsWithStatusOneOnAModuleThatCannotRun) {
    // A usable manifest, so escape.mod is refused for its second entry and not for this one.
    const std::string manifest = "<module width=\"64\" height=\"48\" frameRate=\"30\" rootClass=\"game\" bundle=\"game\"/>";
    write("broken.mod", "not an archive");
    apptest::writeModule(dir / "escape.mod", {{"module.xml", manifest}, {"../evil.txt", "x"}});
    apptest::writeModule(dir / "stranger.mod",
                         {{"module.xml", "<module width=\"64\" height=\"48\" frameRate=\"30\" rootClass=\"game\" "
                                         "bundle=\"no-such-bundle\"/>"}});
    apptest::writeModule(dir / "nomanifest.mod", {{"definition.xml", "<xml/>"}});
    // missing.mod is deliberately not written above; each of the other files has one defect of its
    // own.
    const struct {
        const char* module;
        const char* reason;
    } cases[] = {
        {"missing.mod", "there is no file"},
        {"broken.mod", "not a valid archive"},
        {"escape.mod", "outside the module"},
        {"stranger.mod", "needs the code bundle \"no-such-bundle\""},
        {"nomanifest.mod", "has no module.xml"},
    };
    const fs::path store = dir / "store";
    // The empty mode leaves out --headless and so gives the windowed run.
    for (const char* mode : {"--headless", ""}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.module) + (*mode ? " headless" : " windowed"));
            std::string output;
            const std::string args = std::string(mode) + " --frames 5 --storage '" + store.string() + "' --module '" +
                                     (dir / c.module).string() + "'";
            // A window on SDL's dummy video driver: no display needed.
            EXPECT_EQ(runWobbleton(args, output, "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "), 1) << output;
            const std::vector<std::string> lines = apptest::linesOf(output);
            // stdout and stderr are both captured, so this one line is everything the process
            // printed. It must exist before lines[0] is read.
            ASSERT_EQ(lines.size(), 1u) << output;
            // rfind with start position 0 matches only at the beginning, so this is a prefix test.
            EXPECT_EQ(lines[0].rfind("wobbleton: ", 0), 0u) << output;
            EXPECT_NE(lines[0].find(c.module), std::string::npos) << output;
            EXPECT_NE(lines[0].find(c.reason), std::string::npos) << output;
        }
    }
    EXPECT_TRUE(fs::is_directory(store)) << "the storage folder is made before the module is tried";
}

TEST_F(AppFixture, ExecutableExplainsBadOptionsAndHelp) {
    std::string output;
    // Status 2 is for a command line that cannot be understood, apart from the 1 of a run that
    // fails; the usage text is printed along with the error.
    EXPECT_EQ(runWobbleton("--frames none", output), 2);
    EXPECT_NE(output.find("--frames"), std::string::npos);
    EXPECT_NE(output.find("Usage"), std::string::npos);
    output.clear();
    EXPECT_EQ(runWobbleton("--help", output), 0);
    EXPECT_NE(output.find("--headless"), std::string::npos);
}

TEST_F(AppFixture, ExecutableWithoutADisplaySuggestsHeadless) {
    // In the call below, env is the command the shell runs and the executable is its argument. The
    // data folder variables that runWobbleton puts in front still reach the executable through the
    // environment.
    std::string output;
    // The X11 driver with no X server to talk to: opening the window fails at once.
    EXPECT_EQ(runWobbleton("--frames 1", output, "env -u DISPLAY SDL_VIDEODRIVER=x11 "), 1);
    EXPECT_NE(output.find("no display"), std::string::npos) << output;
    EXPECT_NE(output.find("--headless"), std::string::npos) << output;
}

}  // namespace
}  // namespace wob
