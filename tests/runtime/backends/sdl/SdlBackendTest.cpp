/*
 * Feeds hand-built SDL events and picture frames to an SdlBackend and checks what comes out on the
 * stage, the loop, the application and the windows. Events go straight in through the fixture's
 * send, or through SDL's queue and pollInput. Tests that open windows call init first, then
 * alternate changes with present, and read counters or pixels to tell a window that was shown
 * again from one left alone; they shut the backend down before they end. The key table test at the
 * top needs neither backend nor fixture.
 */
#include "runtime/backends/sdl/SdlBackend.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/backends/sdl/SdlKeys.h"
#include "runtime/backends/sdl/SdlNativeWindow.h"
#include "runtime/core/EventLoop.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/NativeWindow.h"
#include "runtime/display/Stage.h"
#include "runtime/render/Backend.h"
#include "runtime/render/Renderer.h"
#include "runtime/events/Event.h"
#include "runtime/graphics/BitmapData.h"
#include "runtime/system/NativeApplication.h"

namespace rt {
namespace {

// Checks the key code and the two character codes of one SDL key per row. Several keys may lead to
// one code, as Escape and the back key both do.
TEST(SdlKeys, MapsKeysToRuntimeCodes) {
    struct Case {
        SDL_Keycode key;
        int code;
        // Character codes without and with shift; 0 means the key gives none. Letters change case,
        // as 'a' (97) to 'A' (65), while digits and the comma give 0 under shift, since the
        // shifted sign depends on the keyboard layout.
        unsigned plain, shifted;
    };
    const Case cases[] = {
        {SDLK_ESCAPE, KeyboardEvent::BACK, 0, 0},
        {SDLK_AC_BACK, KeyboardEvent::BACK, 0, 0},
        {SDLK_MENU, KeyboardEvent::MENU, 0, 0},
        {SDLK_a, 65, 'a', 'A'},
        {SDLK_z, 90, 'z', 'Z'},
        {SDLK_0, 48, '0', 0},
        {SDLK_9, 57, '9', 0},
        {SDLK_RETURN, 13, 13, 13},
        {SDLK_BACKSPACE, 8, 8, 8},
        {SDLK_SPACE, 32, 32, 32},
        {SDLK_LEFT, 37, 0, 0},
        {SDLK_DOWN, 40, 0, 0},
        {SDLK_DELETE, 46, 0, 0},
        {SDLK_F1, 112, 0, 0},
        {SDLK_F12, 123, 0, 0},
        {SDLK_KP_0, 96, 0, 0},
        {SDLK_LSHIFT, 16, 0, 0},
        {SDLK_COMMA, 188, ',', 0},
        {SDLK_VOLUMEUP, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Names the key in a failure message, as the rows carry no label of their own.
        SCOPED_TRACE(SDL_GetKeyName(c.key));
        EXPECT_EQ(runtimeKeyCode(c.key), c.code);
        EXPECT_EQ(runtimeCharCode(c.key, false), c.plain);
        EXPECT_EQ(runtimeCharCode(c.key, true), c.shifted);
    }
}

// Window events handed to the backend reach the stage and the loop; SDL runs on its dummy
// video driver, so no display is needed.
struct SdlFixture : ::testing::Test {
    // The order of these members matters: the loop is built on the clock, and the stage reference
    // is bound to what stagePtr holds.
    ManualClock clock;
    EventLoop loop{clock};
    std::shared_ptr<Stage> stagePtr = std::make_shared<Stage>();
    Stage& stage = *stagePtr;
    SdlBackend backend;

    // Installs a new application and this test's loop as the current ones. The backend is not
    // started here, so tests that send events alone need no video driver; those that need a window
    // call init themselves.
    void SetUp() override {
        NativeApplication::setInstance(std::make_shared<NativeApplication>());
        EventLoop::setCurrent(&loop);
        stage.setWindowSize(64, 48);
    }
    // Clears both current instances, so that the next test does not meet a loop that has been
    // destroyed with this fixture.
    void TearDown() override {
        EventLoop::setCurrent(nullptr);
        NativeApplication::setInstance(nullptr);
    }
    // Goes past SDL's queue: the event has been handled when this returns, and events that SDL
    // queued on its own cannot slip in between.
    void send(const SDL_Event& e) { backend.handleEvent(e, stage, loop); }
    // Starts the backend with a 64 x 48 main window and opens a 40 x 30 window beside it; null
    // when either fails (the failure is reported).
    SdlNativeWindow* startWithFurtherWindow() {
        std::string error;
        // The fatal ASSERT macros return without a value and cannot be used in a function that
        // returns one. Failures are therefore recorded here, and the caller must check the pointer
        // before using it.
        EXPECT_TRUE(backend.init(64, 48, "test", error)) << error;
        NativeWindowInitOptions options;
        options.width = 40;
        options.height = 30;
        furtherWindow = backend.nativeWindows()->open(options);
        // A cast of null gives null, so a window that failed to open and one of another type both
        // end in the check below.
        auto* opened = dynamic_cast<SdlNativeWindow*>(furtherWindow.get());
        EXPECT_TRUE(opened) << "the further window did not open";
        return opened;
    }
    // Shares ownership of the window behind the raw pointer that startWithFurtherWindow returns,
    // so the pointer stays valid for the rest of the test.
    std::shared_ptr<NativeWindow> furtherWindow;
    // Zeroed except for what is given, so windowID is 0. SDL gives no real window that number, and
    // the backend takes such an event as the main window's; a test aims at a further window by
    // setting the id afterwards.
    static SDL_Event window(Uint8 what, int a = 0, int b = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.data1 = a;
        e.window.data2 = b;
        return e;
    }
    // Fills in the key symbol and the modifiers but no scancode, so the backend has to work from
    // the symbol.
    static SDL_Event key(Uint32 type, SDL_Keycode sym, Uint16 mod = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        return e;
    }
};

TEST_F(SdlFixture, FocusResizeAndCloseReachStageAndLoop) {
    std::vector<std::string> seen;
    stage.addEventListener(Event::ACTIVATE, [&](Event&) { seen.push_back("activate"); });
    stage.addEventListener(Event::DEACTIVATE, [&](Event&) { seen.push_back("deactivate"); });
    stage.addEventListener(Event::RESIZE, [&](Event&) { seen.push_back("resize"); });
    // Focus is lost before it is gained, so that both events are real changes of state.
    send(window(SDL_WINDOWEVENT_FOCUS_LOST));
    send(window(SDL_WINDOWEVENT_FOCUS_GAINED));
    // For a size change data1 and data2 are the new width and height, here 200 x 100 in place of
    // the 64 x 48 from SetUp.
    send(window(SDL_WINDOWEVENT_SIZE_CHANGED, 200, 100));
    EXPECT_EQ(seen, (std::vector<std::string>{"deactivate", "activate", "resize"}));
    EXPECT_EQ(stage.windowWidth(), 200);
    EXPECT_EQ(stage.windowHeight(), 100);
    // Checked before the quit event, to show that the stop comes from it and not from the window
    // events above.
    EXPECT_FALSE(loop.stopRequested());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    send(quit);
    EXPECT_TRUE(loop.stopRequested());
}

TEST_F(SdlFixture, ClosingCanBeRefusedByTheApplication) {
    // Closing first asks the application through EXITING; a listener that prevents the default
    // keeps the loop from being asked to stop.
    NativeApplication::instance()->addEventListener(Event::EXITING, [](Event& e) { e.preventDefault(); });
    send(window(SDL_WINDOWEVENT_CLOSE));
    EXPECT_FALSE(loop.stopRequested());
}

TEST_F(SdlFixture, KeysCarryCodeCharacterAndModifiersAndEscapeIsTheBackKey) {
    std::vector<std::string> seen;
    auto record = [&](Event& e) {
        auto* k = e.as<KeyboardEvent>();
        seen.push_back(e.type() + " " + std::to_string(k->keyCode) + " " + std::to_string(k->charCode) +
                       (k->shiftKey ? " shift" : "") + (k->ctrlKey ? " ctrl" : ""));
        // Without this the back key's default would stop the loop, and the last check of the test
        // would fail.
        if (k->keyCode == KeyboardEvent::BACK) e.preventDefault();
    };
    stage.addEventListener(KeyboardEvent::KEY_DOWN, record);
    stage.addEventListener(KeyboardEvent::KEY_UP, record);
    // With shift the B key gives code 66 and character 66 ('B'). Its release is sent with ctrl
    // alone and gives the same code with character 98 ('b'), so character and flags come from each
    // event's own modifiers.
    send(key(SDL_KEYDOWN, SDLK_b, KMOD_LSHIFT));
    send(key(SDL_KEYUP, SDLK_b, KMOD_LCTRL));
    send(key(SDL_KEYDOWN, SDLK_ESCAPE));
    send(key(SDL_KEYDOWN, SDLK_VOLUMEUP));  // no runtime code: dropped
    EXPECT_EQ(seen, (std::vector<std::string>{"keyDown 66 66 shift", "keyUp 66 98 ctrl", "keyDown 16777238 0"}));
    EXPECT_FALSE(loop.stopRequested());
}

// Follows one finger from down to up, with a mouse copy and a second finger in between that must
// leave no trace, and then a real mouse press that must get through.
TEST_F(SdlFixture, TouchDrivesThePointerAndItsMouseCopiesAreDropped) {
    std::vector<std::string> seen;
    for (const char* type : {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::CLICK})
        stage.addEventListener(type, [&](Event& e) {
            auto* m = e.as<MouseEvent>();
            seen.push_back(e.type() + " " + std::to_string(int(m->stageX)) + "," + std::to_string(int(m->stageY)));
        });
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 7;
    // SDL gives touch positions as fractions of the window: 0.5 of 64 is 32 and 0.25 of 48 is 12,
    // the point expected below.
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    send(finger);
    SDL_Event copy{};
    copy.type = SDL_MOUSEBUTTONDOWN;
    // SDL marks mouse events it makes from touches with this id. If they were let through, one tap
    // would press the pointer twice.
    copy.button.which = SDL_TOUCH_MOUSEID;
    copy.button.button = SDL_BUTTON_LEFT;
    send(copy);
    SDL_Event second = finger;
    second.tfinger.fingerId = 8;  // a second finger does not move the pointer
    send(second);
    // The first finger lifts where it went down, which completes a click. The second finger's
    // press has not taken the pointer over, so this release still counts.
    finger.type = SDL_FINGERUP;
    send(finger);
    // Its which field stays 0, not the touch id, so it is handled as a real mouse.
    SDL_Event mouse{};
    mouse.type = SDL_MOUSEBUTTONDOWN;
    mouse.button.button = SDL_BUTTON_LEFT;
    mouse.button.x = 3;
    mouse.button.y = 4;
    send(mouse);
    EXPECT_EQ(seen, (std::vector<std::string>{"mouseDown 32,12", "mouseUp 32,12", "click 32,12", "mouseDown 3,4"}));
}

TEST_F(SdlFixture, DummyVideoOpensAWindowAndPresentsFrames) {
    // SDL_getenv may return null, and a std::string must not be built from null, hence the empty
    // string in its place.
    if (std::string(SDL_getenv("SDL_VIDEODRIVER") ? SDL_getenv("SDL_VIDEODRIVER") : "") != "dummy")
        GTEST_SKIP() << "runs with SDL_VIDEODRIVER=dummy (as ctest sets it)";
    std::string error;
    ASSERT_TRUE(backend.init(64, 48, "test", error)) << error;
    auto frame = BitmapData::create(64, 48, false, 0xFF336699);
    backend.present(*frame);
    // One changed pixel makes the second picture differ from the first, so both calls have
    // something to show.
    frame->setPixel32(0, 0, 0xFF000000);
    backend.present(*frame);
    backend.shutdown();
}

// Follows a further window from opening to closing, with listeners on the main stage, the further
// window and the application, so that an event sent to the wrong one shows up in the list.
TEST_F(SdlFixture, AFurtherWindowTakesItsOwnInputAndClosesAlone) {
    if (std::string(SDL_getenv("SDL_VIDEODRIVER") ? SDL_getenv("SDL_VIDEODRIVER") : "") != "dummy")
        GTEST_SKIP() << "runs with SDL_VIDEODRIVER=dummy (as ctest sets it)";
    std::string error;
    ASSERT_TRUE(backend.init(64, 48, "test", error)) << error;
    // Kept past shutdown on purpose: the port must then answer that it is unsupported and open
    // nothing.
    auto port = backend.nativeWindows();
    ASSERT_TRUE(port && port->supported());
    NativeWindowInitOptions options;
    options.type = NativeWindowType::Utility;
    options.resizable = false;
    options.width = 60;
    options.height = 80;
    auto further = port->open(options);
    ASSERT_TRUE(further) << SDL_GetError();
    EXPECT_EQ(further->stage().windowWidth(), 60);
    EXPECT_EQ(further->stage().windowHeight(), 80);
    further->activate();

    std::vector<std::string> seen;
    auto record = [&](const char* who) {
        // The list is shared by reference but the label is copied, since who is a parameter that
        // ends with the outer call while the listener lives on.
        return [&seen, who](Event& e) { seen.push_back(std::string(who) + " " + e.type()); };
    };
    stage.addEventListener(MouseEvent::MOUSE_DOWN, record("main"));
    further->stage().addEventListener(MouseEvent::MOUSE_DOWN, record("further"));
    further->stage().addEventListener(KeyboardEvent::KEY_DOWN, record("further"));
    further->addEventListener(Event::CLOSE, record("further"));
    NativeApplication::instance()->addEventListener(Event::DEACTIVATE, record("application"));
    NativeApplication::instance()->addEventListener(KeyboardEvent::KEY_DOWN, record("application"));

    // Opening and activating windows makes SDL queue events of its own. They are pumped in and
    // thrown away, so that the next poll meets just the four pushed below.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // The focus moves from the main window to the further one: the application stays active.
    SDL_Event lost = window(SDL_WINDOWEVENT_FOCUS_LOST);
    // Stands for the main window, as no real window has id 0.
    lost.window.windowID = 0;
    SDL_Event gained = window(SDL_WINDOWEVENT_FOCUS_GAINED);
    auto* sdlWindow = dynamic_cast<SdlNativeWindow*>(further.get());
    ASSERT_TRUE(sdlWindow);
    const uint32_t id = sdlWindow->windowId();
    // The type and resizable options must show in SDL's own flags for the window, not just in the
    // runtime object.
    ASSERT_TRUE(SDL_GetWindowFlags(SDL_GetWindowFromID(id)) & SDL_WINDOW_UTILITY);
    EXPECT_FALSE(SDL_GetWindowFlags(SDL_GetWindowFromID(id)) & SDL_WINDOW_RESIZABLE);
    gained.window.windowID = id;
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.windowID = id;
    click.button.x = 5;
    click.button.y = 6;
    SDL_Event escape = key(SDL_KEYDOWN, SDLK_ESCAPE);
    // Aimed at the further window: there the back key is an ordinary key press, while in the main
    // window it could end the run.
    escape.key.windowID = id;
    // Loss comes before gain, as when the focus passes between windows, and one poll takes in
    // both. No "application deactivate" may appear for the moment in which neither window has the
    // focus.
    for (SDL_Event* e : {&lost, &gained, &click, &escape}) SDL_PushEvent(e);
    backend.pollInput(stage, loop);
    // Keys in the further window stay there; the back key does not reach the application.
    EXPECT_EQ(seen, (std::vector<std::string>{"further mouseDown", "further keyDown"}));
    EXPECT_TRUE(NativeApplication::instance()->active());

    auto frame = BitmapData::create(64, 48, false, 0xFF336699);
    backend.present(*frame);  // both windows drawn

    // Drops the input lines, so that the next comparison holds just what closing causes.
    seen.clear();
    SDL_Event close = window(SDL_WINDOWEVENT_CLOSE);
    close.window.windowID = id;
    SDL_PushEvent(&close);
    backend.pollInput(stage, loop);
    EXPECT_TRUE(further->closed());
    EXPECT_FALSE(loop.stopRequested()) << "closing the further window leaves the application running";
    // With the further window gone and the main one without the focus, the application is inactive.
    EXPECT_EQ(seen, (std::vector<std::string>{"further close", "application deactivate"}));
    backend.present(*frame);
    backend.shutdown();
    // The port outlives the windows it opened but does nothing once the backend is down: open
    // gives null.
    EXPECT_FALSE(port->supported());
    EXPECT_FALSE(port->open(options));
}

// A missing variable counts as not dummy. The tests below skip in that case, since they rely on a
// driver that needs no display.
bool dummyVideo() {
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    return driver && std::string(driver) == "dummy";
}

// The open SDL window with that title, or null.
SDL_Window* windowTitled(const char* title) {
    // SDL2 has no call that lists windows, so ids are tried from 1 up to 999; an id not in use
    // gives null and is passed over.
    for (Uint32 id = 1; id < 1000; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id))
            if (std::string(SDL_GetWindowTitle(w)) == title) return w;
    return nullptr;
}

// The picture the window's renderer holds, row by row, as ARGB.
std::vector<uint32_t> shownPixels(SDL_Window* window) {
    SDL_Renderer* r = SDL_GetRenderer(window);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    std::vector<uint32_t> pixels(size_t(w) * h);
    // A null rectangle reads the whole output, and a row takes w * 4 bytes at four bytes a pixel.
    // A failed read gives an empty list, which cannot equal an expected picture.
    if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) != 0) pixels.clear();
    return pixels;
}

// What the window system does when something covers the window: what it showed is gone (here
// painted over in red, as another window's pixels would be).
void coverWith(SDL_Window* window) {
    SDL_Renderer* r = SDL_GetRenderer(window);
    // Paints the renderer's picture behind the backend's back, so the backend gets no hint that it
    // must draw again.
    SDL_SetRenderDrawColor(r, 255, 0, 0, 255);
    SDL_RenderClear(r);
    // The draw colour is renderer state that outlasts this function, so it is set to black rather
    // than left red for later drawing.
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
}

// Lists the pixels in the same row order and ARGB form as shownPixels, so the two lists can be
// compared directly.
std::vector<uint32_t> pixelsOf(const BitmapData& frame) {
    std::vector<uint32_t> out;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) out.push_back(frame.getPixel32(x, y));
    return out;
}

// A picture whose pixels tell their place: red grows by 4 a column and green by 5 a row, over a
// fixed blue. Pixel (1, 2) is 0xFF040A40. At 64 x 48 the peaks are 252 and 235, which fit a byte;
// from row 52 on, green would spill into red.
std::shared_ptr<BitmapData> stripes(int w, int h) {
    auto frame = BitmapData::create(w, h, false, 0xFF000000);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) frame->setPixel32(x, y, 0xFF000000u | uint32_t(x * 4) << 16 | uint32_t(y * 5) << 8 | 0x40);
    return frame;
}

TEST_F(SdlFixture, TheMainWindowIsShownOnlyWhenItsFrameChangesOrTheWindowSystemAsks) {
    if (!dummyVideo()) GTEST_SKIP() << "runs with SDL_VIDEODRIVER=dummy (as ctest sets it)";
    std::string error;
    ASSERT_TRUE(backend.init(64, 48, "test", error)) << error;
    auto frame = stripes(64, 48);
    backend.present(*frame);
    ASSERT_EQ(backend.presentedFrames(), 1u) << "the first frame is shown";

    // Drivers that lose their textures send this event. It is not a window event and has no window
    // id, so the fixture's window helper cannot build it.
    SDL_Event targetsReset{};
    targetsReset.type = SDL_RENDER_TARGETS_RESET;
    struct Step {
        const char* what;
        std::function<void()> act;
        bool shown;
    };
    // The steps run in order on one backend and one frame, so each starts from the picture the
    // step before left on show. The resize keeps the size at 64 x 48: the event alone is reason
    // enough to show the frame again.
    const Step steps[] = {
        {"nothing happened", [] {}, false},
        {"the frame changed", [&] { frame->setPixel32(1, 1, 0xFF00FF00); }, true},
        {"nothing happened again", [] {}, false},
        {"exposed", [&] { send(window(SDL_WINDOWEVENT_EXPOSED)); }, true},
        {"resized", [&] { send(window(SDL_WINDOWEVENT_SIZE_CHANGED, 64, 48)); }, true},
        {"shown", [&] { send(window(SDL_WINDOWEVENT_SHOWN)); }, true},
        {"restored", [&] { send(window(SDL_WINDOWEVENT_RESTORED)); }, true},
        {"render targets lost", [&] { send(targetsReset); }, true},
        {"moved", [&] { send(window(SDL_WINDOWEVENT_MOVED, 10, 10)); }, false},
        {"focus lost and gained", [&] { send(window(SDL_WINDOWEVENT_FOCUS_LOST)); send(window(SDL_WINDOWEVENT_FOCUS_GAINED)); }, false},
        {"pointer moved", [&] { SDL_Event m{}; m.type = SDL_MOUSEMOTION; send(m); }, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // The counter runs on through the test, so each step is judged by its increase.
        const uint64_t before = backend.presentedFrames();
        step.act();
        backend.present(*frame);
        EXPECT_EQ(backend.presentedFrames() - before, step.shown ? 1u : 0u);
        // An idle frame after it is never shown.
        backend.present(*frame);
        EXPECT_EQ(backend.presentedFrames() - before, step.shown ? 1u : 0u);
    }
    // Another picture of the same size is a change too.
    auto other = stripes(64, 48);
    const uint64_t before = backend.presentedFrames();
    backend.present(*other);
    EXPECT_EQ(backend.presentedFrames(), before + 1);
    backend.shutdown();
}

TEST_F(SdlFixture, ACoveredThenUncoveredWindowShowsTheSamePictureAgain) {
    if (!dummyVideo()) GTEST_SKIP() << "runs with SDL_VIDEODRIVER=dummy (as ctest sets it)";
    std::string error;
    ASSERT_TRUE(backend.init(64, 48, "covered main", error)) << error;
    SDL_Window* main = windowTitled("covered main");
    ASSERT_TRUE(main);
    NativeWindowInitOptions options;
    options.title = "covered further";
    options.width = 40;
    options.height = 30;
    auto further = backend.nativeWindows()->open(options);
    ASSERT_TRUE(further);
    // The stage colour has no alpha part; on show it is opaque, which gives the 0xFF2468AC
    // expected below.
    further->stage().setColor(0x2468AC);
    auto* sdlFurther = dynamic_cast<SdlNativeWindow*>(further.get());
    ASSERT_TRUE(sdlFurther);
    SDL_Window* other = SDL_GetWindowFromID(sdlFurther->windowId());

    auto frame = stripes(64, 48);
    backend.present(*frame);
    const std::vector<uint32_t> mainPicture = pixelsOf(*frame);
    const std::vector<uint32_t> furtherPicture(40 * 30, 0xFF2468AC);
    // Both windows must match before they are covered, or a match at the end would prove nothing.
    ASSERT_EQ(shownPixels(main), mainPicture);
    ASSERT_EQ(shownPixels(other), furtherPicture);

    coverWith(main);
    coverWith(other);
    backend.present(*frame);  // covered: no event yet, nothing is shown
    // Shows that the red paint took hold and that an unchanged frame does not repair it by itself.
    EXPECT_NE(shownPixels(main), mainPicture);

    SDL_Event exposed = window(SDL_WINDOWEVENT_EXPOSED);
    // Sent twice: with id 0 for the main window, then with the further window's own id. Each
    // window is repaired by its own event.
    send(exposed);
    exposed.window.windowID = sdlFurther->windowId();
    send(exposed);
    backend.present(*frame);
    EXPECT_EQ(shownPixels(main), mainPicture);
    EXPECT_EQ(shownPixels(other), furtherPicture);
    backend.shutdown();
}

TEST_F(SdlFixture, AFurtherWindowIsShownOnlyWhenItsStageChangesOrItIsExposed) {
    if (!dummyVideo()) GTEST_SKIP() << "runs with SDL_VIDEODRIVER=dummy (as ctest sets it)";
    // This local name hides the fixture's static function of the same name, which is why the calls
    // below spell out SdlFixture::window.
    SdlNativeWindow* window = startWithFurtherWindow();
    ASSERT_TRUE(window);
    auto picture = std::make_shared<Bitmap>(BitmapData::create(8, 8, false, 0xFFFFFFFF));
    auto frame = stripes(64, 48);
    backend.present(*frame);
    ASSERT_EQ(window->presentedFrames(), 1u);

    SDL_Event exposed = SdlFixture::window(SDL_WINDOWEVENT_EXPOSED);
    exposed.window.windowID = window->windowId();
    SDL_Event mainExposed = SdlFixture::window(SDL_WINDOWEVENT_EXPOSED);
    struct Step {
        const char* what;
        std::function<void()> act;
        bool shown;
    };
    // Order matters: the picture has to be added before its move can change what the stage shows.
    // The main window's own changes come first and must not touch the further window's count.
    const Step steps[] = {
        {"nothing happened", [] {}, false},
        {"the main window's frame changed", [&] { frame->setPixel32(0, 0, 0xFF00FF00); }, false},
        {"the main window was exposed", [&] { send(mainExposed); }, false},
        {"a picture was added to its stage", [&] { window->stage().addChild(picture); }, true},
        {"the picture moved", [&] { picture->setX(5); }, true},
        {"its stage colour changed", [&] { window->stage().setColor(0x123456); }, true},
        {"it was exposed", [&] { send(exposed); }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const uint64_t before = window->presentedFrames();
        step.act();
        // The first call may show the change; the second has nothing new, so a step adds one at
        // most.
        backend.present(*frame);
        backend.present(*frame);
        EXPECT_EQ(window->presentedFrames() - before, step.shown ? 1u : 0u);
    }
    backend.shutdown();
}

// The game's stage in the main window animates at every frame while a console window beside it
// holds still: the console is neither drawn nor shown until its own tree changes or it is exposed.
TEST_F(SdlFixture, AFurtherWindowStaysIdleWhileTheGameAnimates) {
    if (!dummyVideo()) GTEST_SKIP() << "runs with SDL_VIDEODRIVER=dummy (as ctest sets it)";
    SdlNativeWindow* console = startWithFurtherWindow();
    ASSERT_TRUE(console);
    Stage& consoleStage = console->stage();

    // Draws the main window's stage into the frame that present receives. The console gets no
    // renderer here, as the backend draws it from its own stage.
    Renderer gameRenderer(stage);
    auto runner = std::make_shared<Bitmap>(BitmapData::create(4, 4, false, 0xFFFF0000));
    auto traveller = std::make_shared<Bitmap>(BitmapData::create(4, 4, false, 0xFF00FF00));
    auto label = std::make_shared<Bitmap>(BitmapData::create(6, 2, false, 0xFF0000FF));
    // Belongs to neither stage until a later step adds it, so changing it before then must cost
    // nothing.
    auto loose = std::make_shared<Bitmap>(BitmapData::create(2, 2, false, 0xFFFFFF00));
    stage.addChild(runner);
    stage.addChild(traveller);
    consoleStage.addChild(label);
    // Rendering comes before present, or the main window would be handed the picture from before
    // the change.
    auto frame = [&] {
        gameRenderer.renderIfChanged();
        backend.present(gameRenderer.frame());
    };
    frame();
    ASSERT_EQ(backend.presentedFrames(), 1u);
    ASSERT_EQ(console->presentedFrames(), 1u);
    ASSERT_EQ(console->framesDrawn(), 1u);

    // The rotation grows by 7 degrees a frame, so the game changes at each of the 30 frames even
    // where the position wraps to 0, at i = 20. With the first frame that makes 31 shown.
    for (int i = 1; i <= 30; ++i) {
        runner->setX(i % 20);
        runner->setRotation(i * 7);
        frame();
    }
    EXPECT_EQ(backend.presentedFrames(), 31u) << "the game is shown at every frame it changes";
    EXPECT_EQ(console->framesDrawn(), 1u) << "the idle console is not drawn again";
    EXPECT_EQ(console->presentedFrames(), 1u) << "the idle console is not shown again";

    SDL_Event exposed = SdlFixture::window(SDL_WINDOWEVENT_EXPOSED);
    exposed.window.windowID = console->windowId();
    struct Step {
        const char* what;
        std::function<void()> act;
        // Drawing and showing are counted apart: an exposed console shows the picture it already
        // has, 0 drawn and 1 shown, while a change in its tree costs one of each.
        uint64_t gameShown, consoleDrawn, consoleShown;
    };
    // The steps build on each other. Adding a picture to one stage takes it out of the other, so a
    // move between windows changes both trees and costs both windows a frame.
    const Step steps[] = {
        {"the game animates", [&] { runner->setY(3); }, 1, 0, 0},
        {"the console changes", [&] { label->setX(4); }, 0, 1, 1},
        {"a picture moves from the game to the console", [&] { consoleStage.addChild(traveller); }, 1, 1, 1},
        {"an object in no tree changes", [&] { loose->setX(9); }, 0, 0, 0},
        {"it joins the console", [&] { consoleStage.addChild(loose); }, 0, 1, 1},
        {"the console is exposed while the game animates", [&] { send(exposed); runner->setY(5); }, 1, 0, 1},
        {"the picture moves back to the game", [&] { stage.addChild(traveller); }, 1, 1, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const uint64_t game = backend.presentedFrames(), drawn = console->framesDrawn(),
                       shown = console->presentedFrames();
        step.act();
        frame();
        frame();  // an idle frame after it costs neither window anything
        EXPECT_EQ(backend.presentedFrames() - game, step.gameShown);
        EXPECT_EQ(console->framesDrawn() - drawn, step.consoleDrawn);
        EXPECT_EQ(console->presentedFrames() - shown, step.consoleShown);
    }
    backend.shutdown();
}

}  // namespace
}  // namespace rt
