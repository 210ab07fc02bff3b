/*
 * Checks how content of a declared size is fitted into a window, first on the bare layout
 * calculation and then through a stage that uses it. The layout tests fill in sizes, mode and
 * alignment and compare the matrix and stage size. The stage tests look at what follows from a
 * change: resize events, mapped pointer input, accepted settings, and frame and activation events
 * that also reach objects outside the tree.
 */
#include "runtime/display/StageLayout.h"

#include <gtest/gtest.h>

#include "runtime/core/Clock.h"
#include "runtime/core/EventLoop.h"
#include "runtime/display/Stage.h"
#include "tests/runtime/display/DisplayTestSupport.h"

namespace rt {
namespace {

// One row is a mode, an alignment and a window size with the result wanted for 1024 x 600 content.
// In the matrix the first and fourth numbers are the scales and the last two the offset in window
// pixels.
struct LayoutCase {
    const char* mode;
    const char* align;
    int windowW, windowH;
    Matrix expected;  // stage to window
    int stageW, stageH;
};

TEST(StageLayout, ScaleModesPlaceTheContentInTheWindow) {
    // showAll takes the smaller ratio: in 2048 x 900 that is 1.5, so the content is 1536 wide and
    // half of the spare 512 gives the offset 256. noBorder takes the larger, 2, so the height is
    // 1200 and half of the excess 300 gives -150. noScale keeps scale 1 and lets the stage size
    // follow the window.
    const LayoutCase cases[] = {
        // Twice the content's size in both directions.
        {"showAll", "", 2048, 1200, {2, 0, 0, 2, 0, 0}, 1024, 600},
        {"exactFit", "", 2048, 1200, {2, 0, 0, 2, 0, 0}, 1024, 600},
        {"noBorder", "", 2048, 1200, {2, 0, 0, 2, 0, 0}, 1024, 600},
        {"noScale", "", 2048, 1200, {1, 0, 0, 1, 512, 300}, 2048, 1200},
        {"noScale", "TL", 2048, 1200, {1, 0, 0, 1, 0, 0}, 2048, 1200},
        {"noScale", "BR", 2048, 1200, {1, 0, 0, 1, 1024, 600}, 2048, 1200},
        // A window of other proportions: 2048 x 900 is 2x wide, 1.5x high.
        {"showAll", "", 2048, 900, {1.5, 0, 0, 1.5, 256, 0}, 1024, 600},
        {"showAll", "L", 2048, 900, {1.5, 0, 0, 1.5, 0, 0}, 1024, 600},
        {"showAll", "R", 2048, 900, {1.5, 0, 0, 1.5, 512, 0}, 1024, 600},
        {"exactFit", "TL", 2048, 900, {2, 0, 0, 1.5, 0, 0}, 1024, 600},
        {"noBorder", "", 2048, 900, {2, 0, 0, 2, 0, -150}, 1024, 600},
        {"noBorder", "T", 2048, 900, {2, 0, 0, 2, 0, 0}, 1024, 600},
        {"noBorder", "B", 2048, 900, {2, 0, 0, 2, 0, -300}, 1024, 600},
        {"noScale", "", 512, 300, {1, 0, 0, 1, -256, -150}, 512, 300},
    };
    for (const auto& c : cases) {
        StageLayout l;
        l.scaleMode = c.mode;
        l.align = c.align;
        l.windowWidth = c.windowW;
        l.windowHeight = c.windowH;
        l.contentWidth = 1024;
        l.contentHeight = 600;
        std::string what = std::string(c.mode) + " '" + c.align + "' " + std::to_string(c.windowW) + "x" +
                           std::to_string(c.windowH);
        // Exact comparison works because the scales 1, 1.5 and 2 and the offsets have exact binary
        // forms.
        EXPECT_EQ(l.stageToWindow(), c.expected) << what;
        EXPECT_EQ(l.stageWidth(), c.stageW) << what;
        EXPECT_EQ(l.stageHeight(), c.stageH) << what;
    }
}

TEST(StageLayout, NamesAreReadLeniently) {
    EXPECT_EQ(StageLayout::canonicalScaleMode("NOSCALE"), "noScale");
    EXPECT_EQ(StageLayout::canonicalScaleMode("fit"), "");
    // Case and letter order do not matter, and unknown letters are skipped. The vertical letter
    // comes first in the result, and of two opposite letters one is kept: T of "TB", R of "RL".
    const std::pair<const char*, const char*> aligns[] = {
        {"", ""}, {"tl", "TL"}, {"LT", "TL"}, {"R", "R"}, {"BR", "BR"}, {"TB", "T"}, {"RL", "R"}, {"xT", "T"}};
    for (auto [given, kept] : aligns) EXPECT_EQ(StageLayout::canonicalAlign(given), kept) << given;
}

TEST(StageLayout, WithoutADeclaredSizeTheStageIsTheWindow) {
    StageLayout l;
    l.windowWidth = 800;
    l.windowHeight = 480;
    EXPECT_EQ(l.stageWidth(), 800);
    EXPECT_TRUE(l.stageToWindow().isIdentity());
    // A zero width must not become a scale of zero or a division by zero; the mapping stays the
    // identity.
    l.windowWidth = 0;  // a window of no size maps nothing anywhere odd
    EXPECT_TRUE(l.stageToWindow().isIdentity());
}

struct StageState : ::testing::Test {
    std::shared_ptr<Stage> stage = std::make_shared<Stage>();
    int resizes = 0;
    void SetUp() override {
        stage->setContentSize(1024, 600);
        stage->setWindowSize(1024, 600);
        // The listener is added after the sizes are set, so the count starts at zero whatever the
        // set-up caused.
        stage->addEventListener(Event::RESIZE, [this](Event&) { ++resizes; });
    }
};

TEST_F(StageState, ResizeOnlyWhenTheStageSizeChanges) {
    stage->setWindowSize(2048, 1200);  // showAll: the stage keeps the content's size
    EXPECT_EQ(resizes, 0);
    EXPECT_EQ(stage->stageWidth(), 1024);
    // The window stays as it is, but the stage size goes from 1024 x 600 to 2048 x 1200, so the
    // mode change alone sends the event.
    stage->setScaleMode("noScale");
    EXPECT_EQ(resizes, 1);
    EXPECT_EQ(stage->stageWidth(), 2048);
    // The same size again is no change and sends nothing.
    stage->setWindowSize(2048, 1200);
    EXPECT_EQ(resizes, 1);
    stage->setWindowSize(800, 1200);
    EXPECT_EQ(resizes, 2);
    EXPECT_EQ(stage->stageWidth(), 800);
    stage->setScaleMode("sideways");  // ignored
    EXPECT_EQ(stage->scaleMode(), "noScale");
}

TEST_F(StageState, PointerInputIsMappedFromTheWindow) {
    stage->setAlign("");
    stage->setWindowSize(2048, 900);  // showAll: scale 1.5, 256 px bands left and right
    // The band is taken off before scaling: (406 - 256) / 1.5 = 100. Vertically there is no band,
    // so 300 / 1.5 = 200.
    auto p = stage->windowToStage(256 + 150, 300);
    EXPECT_DOUBLE_EQ(p.x, 100);
    EXPECT_DOUBLE_EQ(p.y, 200);
    stage->pointerMove(256 + 150, 300);
    EXPECT_DOUBLE_EQ(stage->mouseX(), 100);
    EXPECT_DOUBLE_EQ(stage->pointerPosition().y, 200);
}

TEST_F(StageState, QualityAndFrameRate) {
    EXPECT_EQ(stage->quality(), "high");
    // Names are matched in any case and kept in lower case; an unknown one leaves the current
    // quality in place.
    stage->setQuality("LOW");
    EXPECT_EQ(stage->quality(), "low");
    stage->setQuality("ultra");
    EXPECT_EQ(stage->quality(), "low");
    // A rate of zero may not be kept, as the test requires a positive rate afterwards.
    stage->setFrameRate(0);
    EXPECT_GT(stage->frameRate(), 0);
}

TEST_F(StageState, FrameEventsReachObjectsOffTheStage) {
    ManualClock clock;
    EventLoop loop(clock);
    // A rate set before attaching is handed to the loop on attachTo; later changes go through to
    // it directly.
    stage->setFrameRate(24);
    stage->attachTo(loop);
    EXPECT_EQ(loop.frameRate(), 24);
    stage->setFrameRate(60);
    EXPECT_EQ(loop.frameRate(), 60);

    auto loose = testing::box("loose");  // never added anywhere
    int frames = 0;
    loose->addEventListener(Event::ENTER_FRAME, [&](Event&) { ++frames; });
    loop.runFrame();
    loop.runFrame();
    EXPECT_EQ(frames, 2);
    // Detaching ends the frame events. The loop is local while the stage belongs to the fixture
    // and outlives it, so the two also have to part before the test ends.
    stage->detach();
    loop.runFrame();
    EXPECT_EQ(frames, 2);
}

TEST_F(StageState, ActivationIsBroadcastOncePerChange) {
    auto loose = testing::box("loose");
    std::vector<std::string> seen;
    for (const char* t : {Event::ACTIVATE, Event::DEACTIVATE})
        loose->addEventListener(t, [&seen](Event& e) { seen.push_back(e.type()); });
    // A stage starts out active, so this sends nothing. Just the two real changes are broadcast,
    // and they reach an object that was never added to the stage.
    stage->setActive(true);  // already active
    stage->setActive(false);
    stage->setActive(false);
    stage->setActive(true);
    EXPECT_EQ(seen, (std::vector<std::string>{"deactivate", "activate"}));
}

}  // namespace
}  // namespace rt
