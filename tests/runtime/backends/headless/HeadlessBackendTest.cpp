/*
 * Runs the headless backend against a real stage and event loop to check that scripted input
 * arrives as the right events in the right frame. The fixture puts one red button on a 100 x 80
 * stage. A test loads a script, adds listeners and then steps frames, each of which polls input,
 * runs the loop and advances the clock. Besides mouse, text and keys, the tests cover the back
 * key's power to end the run, focus changes and the picture kept for screenshots.
 */
#include "runtime/backends/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include "runtime/core/EventLoop.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/graphics/ImageCodec.h"
#include "runtime/render/Renderer.h"
#include "runtime/system/NativeApplication.h"

namespace rt {
namespace {

// A stage on a manual clock with a headless backend, stepped frame by frame as the application does.
struct HeadlessFixture : ::testing::Test {
    // Declared before the loop, which is constructed from it.
    ManualClock clock;
    EventLoop loop{clock};
    std::shared_ptr<Stage> stage = std::make_shared<Stage>();
    // Null until script() has run, so script() must come before the first frame().
    std::unique_ptr<HeadlessBackend> backend;
    std::shared_ptr<Sprite> button = std::make_shared<Sprite>();

    void SetUp() override {
        // A new application object for each test, so listeners and focus state do not carry over.
        NativeApplication::setInstance(std::make_shared<NativeApplication>());
        EventLoop::setCurrent(&loop);
        stage->setWindowSize(100, 80);
        stage->attachTo(loop);
        // A 20 x 20 button at (10, 10), hit through its picture.
        button->addChild(std::make_shared<Bitmap>(BitmapData::create(20, 20, true, 0xFFFF0000)));
        // With its 20 x 20 picture the button covers 10 up to, but not including, 30 on both axes.
        button->setX(10);
        button->setY(10);
        stage->addChild(button);
    }
    void TearDown() override {
        // The stage leaves the loop while the loop is still the current one.
        stage->detach();
        EventLoop::setCurrent(nullptr);
        NativeApplication::setInstance(nullptr);
    }

    void script(const char* text) {
        // Parse errors are not checked here, so a mistyped script line shows up as an event that
        // does not arrive.
        backend = std::make_unique<HeadlessBackend>(InputScript::parse(text));
        std::string error;
        ASSERT_TRUE(backend->init(100, 80, "test", error)) << error;
    }
    // Input is polled before the frame runs, so during polling frameCount() is still one behind.
    // Listeners therefore note frameCount() + 1 as the script's frame number. The clock then moves
    // on by one frame's time, which is 20 ms at a rate of 50.
    void frame() {
        backend->pollInput(*stage, loop);
        loop.runFrame();
        clock.advance(1000.0 / loop.frameRate());
    }
};

TEST_F(HeadlessFixture, ScriptedClickReachesTheSpriteAtItsFrame) {
    script("3 click 15 15\n4 click 90 70\n");
    std::vector<uint64_t> clickFrames;
    button->addEventListener(MouseEvent::CLICK, [&](Event& e) {
        auto* m = e.as<MouseEvent>();
        // Stage point 15 less the button's position 10 gives 5 in the button's own coordinates.
        EXPECT_DOUBLE_EQ(m->localX, 5);
        EXPECT_DOUBLE_EQ(m->localY, 5);
        clickFrames.push_back(loop.frameCount() + 1);
    });
    for (int i = 0; i < 5; ++i) frame();
    // The click outside the button (frame 4) reaches the stage only.
    EXPECT_EQ(clickFrames, (std::vector<uint64_t>{3}));
    // Counts script actions, including the click that missed the button.
    EXPECT_EQ(backend->delivered(), 2u);
}

TEST_F(HeadlessFixture, DownMoveUpAndTextReachTheirTargets) {
    // The bytes c3 a9 are one character in UTF-8, so the text must come through as a whole and not
    // byte by byte.
    script("1 down 12 12\n2 move 50 50\n3 up 12 12\n4 text h\xc3\xa9\n5 key 65\n");
    std::vector<std::string> seen;
    // The button also listens for moves, to show that the move to (50, 50), outside its area, does
    // not reach it.
    for (const char* type : {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::MOUSE_MOVE})
        button->addEventListener(type, [&seen](Event& e) { seen.push_back("button " + e.type()); });
    stage->addEventListener(MouseEvent::MOUSE_MOVE, [&](Event&) { seen.push_back("stage move"); });
    stage->addEventListener(TextEvent::TEXT_INPUT, [&](Event& e) { seen.push_back("text " + e.as<TextEvent>()->text); });
    stage->addEventListener(KeyboardEvent::KEY_DOWN, [&](Event& e) {
        seen.push_back("key " + std::to_string(e.as<KeyboardEvent>()->keyCode));
    });
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"button mouseDown", "stage move", "button mouseUp", "text h\xc3\xa9",
                                               "key 65"}));
}

// The code 16777238 is the back key. It is due in frame 2, so the loop must not be asked to stop
// after frame 1.
TEST_F(HeadlessFixture, UnconsumedBackKeyEndsTheRun) {
    script("2 key 16777238\n");
    frame();
    EXPECT_FALSE(loop.stopRequested());
    frame();
    EXPECT_TRUE(loop.stopRequested());
}

// preventDefault marks the back key as handled; without it the same script would request the stop,
// as in the test above.
TEST_F(HeadlessFixture, BackKeyTakenByAListenerKeepsTheRunGoing) {
    script("1 key 16777238\n");
    int backs = 0;
    stage->addEventListener(KeyboardEvent::KEY_DOWN, [&](Event& e) {
        if (e.as<KeyboardEvent>()->keyCode != KeyboardEvent::BACK) return;
        ++backs;
        e.preventDefault();
    });
    frame();
    EXPECT_EQ(backs, 1);
    EXPECT_FALSE(loop.stopRequested());
}

// The host listens for device keys on the application object; taking the back key there also
// keeps the run going.
TEST_F(HeadlessFixture, KeysAlsoReachTheApplicationObject) {
    script("1 key 65\n2 key 16777238\n");
    std::vector<int> codes;
    NativeApplication::instance()->addEventListener(KeyboardEvent::KEY_DOWN, [&](Event& e) {
        codes.push_back(e.as<KeyboardEvent>()->keyCode);
        e.preventDefault();
    });
    frame();
    frame();
    // Ordinary keys arrive here as well as the back key, in script order.
    EXPECT_EQ(codes, (std::vector<int>{65, KeyboardEvent::BACK}));
    EXPECT_FALSE(loop.stopRequested());
}

// Scripted focus changes reach every activate/deactivate listener, the stage's included, once per
// change: a second deactivation without an activation between them announces nothing.
TEST_F(HeadlessFixture, DeactivateAndActivateChangeTheApplicationsFocus) {
    script("2 deactivate\n3 deactivate\n5 activate\n");
    std::vector<std::string> seen;
    // Makes a listener that notes frame, receiver and event type. It keeps a pointer to the name,
    // which is fine for the string literals passed in.
    auto note = [&](const char* who) {
        return [&seen, who, this](Event& e) { seen.push_back(std::to_string(loop.frameCount() + 1) + " " + who + " " + e.type()); };
    };
    auto app = NativeApplication::instance();
    app->addEventListener(Event::DEACTIVATE, note("app"));
    app->addEventListener(Event::ACTIVATE, note("app"));
    stage->addEventListener(Event::DEACTIVATE, note("stage"));
    stage->addEventListener(Event::ACTIVATE, note("stage"));
    frame();
    EXPECT_TRUE(app->active());
    frame();
    EXPECT_FALSE(app->active());
    // Runs frames 3 to 6: the repeated deactivation in 3, the activation in 5, and one frame more
    // to show that nothing follows.
    for (int i = 0; i < 4; ++i) frame();
    EXPECT_TRUE(app->active());
    // Frame 3 has no entry, and for each change the application's listener comes before the
    // stage's.
    EXPECT_EQ(seen, (std::vector<std::string>{"2 app deactivate", "2 stage deactivate", "5 app activate",
                                               "5 stage activate"}));
    // Losing focus, unlike an unhandled back key, does not end the run.
    EXPECT_FALSE(loop.stopRequested());
}

TEST_F(HeadlessFixture, ScreenshotIsThePresentedFrameAsPng) {
    script("");
    // Before the first present there is no frame, and the result is empty rather than a blank
    // picture.
    EXPECT_TRUE(backend->screenshot().empty());
    Renderer renderer(*stage);
    renderer.render();
    backend->present(renderer.frame());
    std::vector<uint8_t> png = backend->screenshot();
    ASSERT_EQ(detectImageFormat(png.data(), png.size()), ImageFormat::Png);
    auto decoded = decodeImage(png.data(), png.size());
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->width(), 100);
    ASSERT_EQ(decoded->height(), 80);
    // Outside the button the stage shows as opaque white.
    EXPECT_EQ(decoded->getPixel32(0, 0), 0xFFFFFFFFu);
    // The point (15, 15) lies within the button's 10 to 30, so it must be the button's red.
    EXPECT_EQ(decoded->getPixel32(15, 15), 0xFFFF0000u);

    // A later frame replaces the kept one.
    button->setX(50);
    renderer.render();
    backend->present(renderer.frame());
    // The button now covers 50 to 70 across, so the same point shows the background again.
    EXPECT_EQ(backend->frame()->getPixel32(15, 15), 0xFFFFFFFFu);
}

// Needs no stage or loop, as a width of zero is refused in init. The error text names the size as
// width x height.
TEST(HeadlessBackend, RefusesAnImpossibleSize) {
    HeadlessBackend backend;
    std::string error;
    EXPECT_FALSE(backend.init(0, 10, "t", error));
    EXPECT_NE(error.find("0x10"), std::string::npos);
}

}  // namespace
}  // namespace rt
