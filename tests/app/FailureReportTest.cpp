// What the user hears when something is wrong: a packaged module that cannot run, a malformed
// file inside the game, a save that cannot be written, and the engine's own reports.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>

#include "app/AppRunner.h"
#include "runtime/display/Stage.h"
#include "runtime/storage/AppFolders.h"
#include "runtime/system/NativeApplication.h"
#include "tests/app/AppTestSupport.h"

namespace wob {
namespace {

namespace fs = std::filesystem;
using apptest::linesOf;
using apptest::ModuleEntries;

// Stage points of the shipped game's buttons.
constexpr int kStartX = 512, kStartY = 355;
constexpr int kSaveX = 824, kSaveY = 416;

struct FailureReport : ::testing::Test {
    fs::path dir;
    std::optional<rt::AppFolders> savedFolders;
    std::ostringstream messages;

    void SetUp() override {
        rt::NativeApplication::setInstance(std::make_shared<rt::NativeApplication>());
        dir = apptest::scratchFolder("wob_report_");
        fs::remove_all(dir);
        fs::create_directories(dir / "packaged");
        savedFolders = apptest::useFoldersIn(dir);
    }
    void TearDown() override {
        rt::AppFolders::setCurrent(*savedFolders);
        fs::remove_all(dir);
        rt::NativeApplication::setInstance(nullptr);
    }

    // Runs headless for `frames` frames; between frames `drive` may act on the stage.
    int run(AppOptions o, long frames, const std::function<void(AppRunner&, long)>& drive = {}) {
        o.headless = true;
        o.frames = frames;
        messages.str("");
        AppRunner app(o, messages);
        if (!app.start()) return -1;
        long frame = 0;
        do {
            if (drive) drive(app, frame);
            ++frame;
        } while (app.step());
        return app.finish();
    }
    // The shipped game with one entry's bytes replaced, as a module file of its own.
    std::string gameWith(const std::string& entry, const std::function<std::string(const std::string&)>& change) {
        ModuleEntries entries = apptest::readModule(WOB_GAME_MODULE);
        bool found = false;
        for (auto& [name, bytes] : entries)
            if (name == entry) {
                bytes = change(bytes);
                found = true;
            }
        EXPECT_TRUE(found) << entry << " is not in the shipped game";
        const fs::path file = dir / "changed.mod";
        apptest::writeModule(file, entries);
        return file.string();
    }
    static void click(AppRunner& app, int x, int y) {
        app.stage().pointerMove(x, y);
        app.stage().pointerDown(x, y);
        app.stage().pointerUp(x, y);
    }
};

// The host reports a game module it cannot load and runs on without it.
TEST_F(FailureReport, ADamagedPackagedGameModuleIsReportedInOneLineAndTheHostRunsOn) {
    const std::string shipped = apptest::readText(WOB_GAME_MODULE);
    // The first entry (module.xml) starts after its 30-byte local header, its name and extra field.
    auto u16 = [&](size_t at) { return size_t(uint8_t(shipped[at])) | size_t(uint8_t(shipped[at + 1])) << 8; };
    const size_t firstData = 30 + u16(26) + u16(28);
    std::string scrambled = shipped;
    for (size_t i = firstData; i < firstData + 8; ++i) scrambled[i] = char(scrambled[i] ^ 0x5A);
    const struct {
        const char* damage;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"cut in half", shipped.substr(0, shipped.size() / 2), "not a valid archive"},
        {"module.xml scrambled", scrambled, "module.xml"},
    };
    // The packaged host loads the packaged game once its one-second start-up is done; without
    // its splash it loads at once.
    const fs::path shippedFolder = fs::path(WOB_GAME_MODULE).parent_path();
    for (const char* name : {"application.xml", "wrapper.mod"})
        fs::copy_file(shippedFolder / name, dir / "packaged" / name);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        apptest::writeText(dir / "packaged" / "game.mod", c.bytes);
        EXPECT_EQ(run({}, 40), 0);
        const auto lines = linesOf(messages.str());
        ASSERT_EQ(lines.size(), 1u) << messages.str();
        EXPECT_EQ(lines[0].rfind("wobbleton: [ERROR] could not load game:", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find("game.mod"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
    }
}

// Each malformed file of the game gives one error line naming it and the reason, and the game
// runs on to the end of its frames.
TEST_F(FailureReport, AMalformedGameFileGivesOneErrorLineAndTheGameGoesOn) {
    auto replaceStyle = [](const std::string& definition) {
        const size_t open = definition.find("<style>"), close = definition.find("</style>");
        if (open == std::string::npos || close == std::string::npos) return definition + "<style>";
        return definition.substr(0, open) + "<style>.slotLabel { color: #7A2E8E; } }" + definition.substr(close);
    };
    auto cutShort = [](const std::string& text) { return text.substr(0, text.size() / 2); };
    const struct {
        const char* file;
        std::function<std::string(const std::string&)> change;
        const char* reason;
    } cases[] = {
        {"definition.xml", cutShort, "malformed XML"},
        {"definition.xml", replaceStyle, "Style sheet error at line 1: unexpected '}'"},
        {"plugins/sorrelbyDurerArEdovur4/plugin-data.xml", cutShort, "malformed XML"},
        {"plugins/sorrelbyAudioManager/plugin-data.xml", cutShort, "malformed XML"},
        {"assets/swfs/buttons.swf", [](const std::string&) { return std::string("no clips in here"); },
         "Clip file refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.reason);
        AppOptions o;
        o.moduleFile = gameWith(c.file, c.change);
        o.storageDir = (dir / "storage").string();
        // Through the preloader to the main menu and into the dressing screen.
        EXPECT_EQ(run(o, 40, [](AppRunner& app, long frame) {
                      if (frame == 20) click(app, kStartX, kStartY);
                  }),
                  0);
        const auto lines = linesOf(messages.str());
        ASSERT_EQ(lines.size(), 1u) << messages.str();
        EXPECT_EQ(lines[0].rfind(std::string("wobbleton: ") + c.file + ": ", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
    }
}

// A save whose file cannot be written is an error line even without --verbose; --verbose adds
// the engine's own report of which save failed.
TEST_F(FailureReport, AFailedSaveReachesTheErrorOutputAndVerboseAddsTheEnginesReport) {
    const fs::path storage = dir / "storage";
    // A folder where the dress-up plug-in's save file belongs: the write cannot succeed.
    fs::create_directories(storage / "com.sorrelby.tessaloom.sorrelbyDurerArEdovur4-save.json");
    for (bool verbose : {false, true}) {
        SCOPED_TRACE(verbose ? "verbose" : "quiet");
        AppOptions o;
        o.verbose = verbose;
        o.storageDir = storage.string();
        o.moduleFile = WOB_GAME_MODULE;
        EXPECT_EQ(run(o, 40, [](AppRunner& app, long frame) {
                      if (frame == 20) click(app, kStartX, kStartY);
                      if (frame == 30) click(app, kSaveX, kSaveY);
                  }),
                  0);
        const std::string out = messages.str();
        const auto lines = linesOf(out);
        size_t errors = 0;
        for (const auto& line : lines)
            if (line.rfind("wobbleton: ", 0) == 0) {
                ++errors;
                EXPECT_NE(line.find("flush of \"com.sorrelby.tessaloom.sorrelbyDurerArEdovur4-save\" failed"),
                          std::string::npos)
                    << line;
            }
        EXPECT_EQ(errors, 1u) << out;
        if (!verbose) {
            EXPECT_EQ(lines.size(), 1u) << out;
        }
        EXPECT_EQ(out.find("Doll save slot 1 could not be written") != std::string::npos, verbose) << out;
    }
}

}  // namespace
}  // namespace wob
