// A script of input actions played in the SDL window: each action reaches the stage at the start
// of its frame, by way of the window's own events. SDL runs on its dummy video driver.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/backends/headless/InputScript.h"
#include "runtime/backends/sdl/SdlBackend.h"
#include "runtime/backends/sdl/SdlKeys.h"
#include "runtime/core/EventLoop.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Stage.h"
#include "runtime/events/Event.h"
#include "runtime/system/NativeApplication.h"

namespace rt {
namespace {

// Checks the two key tables against each other. Each row is looked up from runtime code to SDL
// key, and rows with a key are looked up back again. Several keys can share a runtime code, so the
// first lookup has to settle on one: BACK must give SDLK_ESCAPE.
TEST(SdlKeys, EachRuntimeCodeComesFromAKeyThatGivesIt) {
    struct Case {
        int code;
        SDL_Keycode key;  // 0: no key gives the code
    };
    const Case cases[] = {
        {'A', SDLK_a},
        {'Z', SDLK_z},
        {'0', SDLK_0},
        {'9', SDLK_9},
        {96, SDLK_KP_0},
        {97, SDLK_KP_1},
        {105, SDLK_KP_9},
        {112, SDLK_F1},
        {123, SDLK_F12},
        {13, SDLK_RETURN},
        {16, SDLK_LSHIFT},
        {32, SDLK_SPACE},
        {37, SDLK_LEFT},
        {222, SDLK_QUOTE},
        {KeyboardEvent::BACK, SDLK_ESCAPE},
        {KeyboardEvent::MENU, SDLK_MENU},
        {KeyboardEvent::SEARCH, SDLK_AC_SEARCH},
        {124, 0},
        {99999, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(sdlKeyCode(c.code), c.key);
        // A code without a key has nothing to map back, so 124 and 99999 are checked in one
        // direction.
        if (c.key != 0) {
            EXPECT_EQ(runtimeKeyCode(c.key), c.code);
        }
    }
}

// Plays a parsed script through the backend and collects what the stage's listeners hear, as text
// lines in order of arrival.
struct ScriptedWindowFixture : ::testing::Test {
    ManualClock clock;
    // Members are built in the order they stand: the loop needs the clock before it, and the stage
    // reference needs stagePtr.
    EventLoop loop{clock};
    std::shared_ptr<Stage> stagePtr = std::make_shared<Stage>();
    Stage& stage = *stagePtr;
    SdlBackend backend;
    std::vector<std::string> seen;

    void SetUp() override {
        const char* driver = SDL_getenv("SDL_VIDEODRIVER");
        // A skip here keeps the test body from running, but googletest still calls TearDown, so
        // shutdown must also cope with a backend that was not started.
        if (!driver || std::string(driver) != "dummy") GTEST_SKIP() << "runs with SDL_VIDEODRIVER=dummy (as ctest sets it)";
        NativeApplication::setInstance(std::make_shared<NativeApplication>());
        EventLoop::setCurrent(&loop);
        stage.setWindowSize(64, 48);
        std::string error;
        ASSERT_TRUE(backend.init(64, 48, "scripted", error)) << error;
        // The listeners write type and position as whole numbers, such as "mouseDown 10,12", so
        // that one list comparison covers order, frame and coordinates.
        for (const char* type : {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::CLICK, MouseEvent::MOUSE_MOVE})
            stage.addEventListener(type, [this](Event& e) {
                auto* m = e.as<MouseEvent>();
                record(e.type() + " " + std::to_string(int(m->stageX)) + "," + std::to_string(int(m->stageY)));
            });
        for (const char* type : {KeyboardEvent::KEY_DOWN, KeyboardEvent::KEY_UP})
            stage.addEventListener(type, [this](Event& e) {
                record(e.type() + " " + std::to_string(e.as<KeyboardEvent>()->keyCode));
            });
        stage.addEventListener(TextEvent::TEXT_INPUT, [this](Event& e) { record("text " + e.as<TextEvent>()->text); });
        stage.addEventListener(Event::ACTIVATE, [this](Event&) { record("activate"); });
        stage.addEventListener(Event::DEACTIVATE, [this](Event&) { record("deactivate"); });
    }
    void TearDown() override {
        backend.shutdown();
        EventLoop::setCurrent(nullptr);
        NativeApplication::setInstance(nullptr);
    }
    // Events arrive in pollInput, before runFrame counts the frame, hence the + 1: during the
    // first frame the count is 0 and the line begins with "1: ".
    void record(const std::string& what) { seen.push_back(std::to_string(loop.frameCount() + 1) + ": " + what); }
    void play(const std::string& script) { backend.setInputScript(InputScript::parse(script)); }
    // One frame as the application runs it: the window's events, then the loop's frame.
    void frame() {
        // Polling must come first, or an action would reach the stage after the frame it is
        // scripted for.
        backend.pollInput(stage, loop);
        loop.runFrame();
    }
};

TEST_F(ScriptedWindowFixture, ActionsReachTheStageAtTheirFrames) {
    // Thirty-three bytes of text, more than one text event holds: split before the "é" that
    // would straddle the end of the first, never inside it.
    const std::string text = "abcdefghijklmnopqrstuvwxyz1234\xc3\xa9!";
    // SDL's text buffer is 32 bytes with the closing zero, so 31 fit. The 30 plain characters
    // leave room for one byte and "é" needs two, so it moves to the second event with the "!".
    // Frame 1 has no action and must leave no line.
    play("2 click 10 12\n2 key 65\n3 text " + text + "\n4 deactivate\n5 activate\n6 down 5 6\n6 move 7 8\n7 up 7 8\n");
    for (int i = 0; i < 7; ++i) frame();
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "2: mouseMove 10,12",
                        "2: mouseDown 10,12",
                        "2: mouseUp 10,12",
                        "2: click 10,12",
                        "2: keyDown 65",
                        "2: keyUp 65",
                        "3: text abcdefghijklmnopqrstuvwxyz1234",
                        "3: text \xc3\xa9!",
                        "4: deactivate",
                        "5: activate",
                        "6: mouseDown 5,6",
                        "6: mouseMove 7,8",
                        "7: mouseUp 7,8",
                        "7: click 7,8",
                    }));
    // Actions are counted, not the events they cause: the eight script lines give fourteen
    // recorded lines, since a click alone gives four.
    EXPECT_EQ(backend.scriptedDelivered(), 8u);
}

// 16777238 is the back key's code. No listener here prevents its default, so the loop is asked to
// stop, but not before the scripted frame.
TEST_F(ScriptedWindowFixture, TheBackKeyEndsTheRunAsTheWindowsOwnEscapeDoes) {
    play("2 key 16777238\n");
    frame();
    EXPECT_FALSE(loop.stopRequested());
    frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"2: keyDown 16777238", "2: keyUp 16777238"}));
    EXPECT_TRUE(loop.stopRequested());
}

TEST_F(ScriptedWindowFixture, AKeyNoKeyboardHasIsReportedAndTheScriptGoesOn) {
    // The capture has to exist before the frame runs, as the report is made while the script is
    // played.
    TraceCapture trace;
    play("1 key 99999\n1 click 3 4\n");
    frame();
    EXPECT_NE(trace.errorText().find("scripted key 99999"), std::string::npos) << trace.errorText();
    // The refused key leaves no line; the four are the click's move, down, up and click. The fatal
    // check guards the index below.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[3], "1: click 3,4");
}

}  // namespace
}  // namespace rt
