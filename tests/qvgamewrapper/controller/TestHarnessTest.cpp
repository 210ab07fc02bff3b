/*
 * Exercises the sandbox console twice over: alone, built directly from a list of commands, and as
 * the app controller builds it for a desktop context. Further windows come from an in-memory port
 * installed process-wide, so a port has to be in place before the console is created and taken
 * away afterwards. Commands enter as label and callback, become buttons in the console's window,
 * and run on simulated pointer input; log lines go the other way, into a text field the tests read
 * back. The controller tests also watch the shared transcript to see what a button press causes in
 * the game and the overlays.
 */
#include "qvgamewrapper/TestHarness.h"

#include <gtest/gtest.h>

#include "qvgamewrapper/ApiProxy.h"
#include "qvgamewrapper/WrapperAPI.h"
#include "qvgamewrapper/ui/InlineCommand.h"
#include "runtime/core/Trace.h"
#include "runtime/display/NativeWindow.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/dynamic/ClassObject.h"
#include "runtime/render/InMemoryWindows.h"
#include "runtime/text/TextField.h"
#include "tests/qvgamewrapper/controller/ControllerFixture.h"

namespace qvgamewrapper::testing {
namespace {

using Lines = std::vector<std::string>;

// In-memory further windows for as long as the scope lives.
struct WindowPortScope {
    // Also reachable by the test, which reads the opened windows from it.
    std::shared_ptr<rt::InMemoryWindowPort> port = std::make_shared<rt::InMemoryWindowPort>();
    WindowPortScope() { rt::NativeWindow::setPort(port); }
    ~WindowPortScope() { rt::NativeWindow::setPort(nullptr); }
};

// The console on its own, with or without further windows.
class TestHarnessTest : public ::testing::Test {
protected:
    // The port is static state, so it is cleared even after a test that set none. A leftover port
    // would give the next console a window and break the test that expects none.
    void TearDown() override { rt::NativeWindow::setPort(nullptr); }

    // Call this before createConsole. The returned port is how a test gets at the window the
    // console opened.
    std::shared_ptr<rt::InMemoryWindowPort> installWindows() {
        auto port = std::make_shared<rt::InMemoryWindowPort>();
        rt::NativeWindow::setPort(port);
        return port;
    }
    // Each command appends its own label to ran when executed, so ran shows both which commands
    // ran and in what order. The label is captured by copy but ran by reference, so ran must still
    // exist whenever a command is executed.
    static std::vector<std::shared_ptr<ui::ICommand>> commands(const Lines& labels, Lines& ran) {
        std::vector<std::shared_ptr<ui::ICommand>> out;
        for (const std::string& label : labels)
            out.push_back(std::make_shared<ui::InlineCommand>(label, [&ran, label](const rt::ValueList&) { ran.push_back(label); }));
        return out;
    }
};

// With no port there is no window, no button area and no buttons, yet the text field is still
// made, off any stage, so logging needs no special case. The level changes nothing in the
// collected text: levels 0 and 1 both just add a line break and the line.
TEST_F(TestHarnessTest, WithoutNativeWindowsTheLogCollectsButNothingShows) {
    TestHarness console;
    Lines ran;
    console.createConsole(commands({"Simulate Back Button"}, ran));
    EXPECT_FALSE(console.winConsole());
    EXPECT_TRUE(console.buttons().empty());
    EXPECT_FALSE(console.uiContainer());
    ASSERT_TRUE(console.txtConsole());
    EXPECT_FALSE(console.txtConsole()->stage());
    console.log("first", 0);
    console.log("broken", 1);
    EXPECT_EQ(console.txtConsole()->text(), "[Sandbox Start]\nfirst\nbroken");
}

TEST_F(TestHarnessTest, TheWindowHoldsTheLogAreaTheStatusLineAndOneRowOfButtons) {
    auto port = installWindows();
    TestHarness console;
    Lines ran;
    console.createConsole(commands({"Simulate Back Button", "Second", "Third"}, ran));

    ASSERT_EQ(port->windows().size(), 1u);
    auto window = port->windows().front();
    EXPECT_EQ(console.winConsole(), window);
    EXPECT_EQ(window->options().type, rt::NativeWindowType::Utility);
    EXPECT_FALSE(window->options().resizable);
    EXPECT_EQ(window->options().width, 600);
    EXPECT_EQ(window->options().height, 800);
    EXPECT_EQ(window->stage().scaleMode(), "noScale");
    EXPECT_EQ(window->stage().align(), "TL");
    // Exactly one activation: the window is brought up once, not again for each part added to it.
    EXPECT_EQ(window->activations(), 1);

    // The area first, then the log area above it.
    rt::Stage& stage = window->stage();
    ASSERT_EQ(stage.numChildren(), 2);
    EXPECT_EQ(stage.getChildAt(0), console.uiContainer());
    EXPECT_EQ(stage.getChildAt(1), console.txtConsole());

    const auto& log = *console.txtConsole();
    // The log area ends at 10 + 570 = 580, which is where the button area begins, so the two meet
    // without overlapping.
    EXPECT_EQ((rt::Rectangle{log.x(), log.y(), log.width(), log.height()}), (rt::Rectangle{10, 10, 570, 570}));
    EXPECT_TRUE(log.multiline());
    EXPECT_TRUE(log.border());
    EXPECT_EQ(log.text(), "[Sandbox Start]");
    EXPECT_EQ(log.defaultTextFormat().font, "Arial");
    EXPECT_EQ(log.defaultTextFormat().size, 10.0);

    EXPECT_EQ(console.uiContainer()->y(), 580);
    const auto& status = *console.txtStatus();
    EXPECT_EQ(status.text(), "Ready");
    EXPECT_EQ(status.width(), 1024);
    EXPECT_EQ(status.y(), 0);
    const rt::TextFormat statusFormat = status.getTextFormat();
    EXPECT_EQ(statusFormat.font, "Arial");
    EXPECT_EQ(statusFormat.size, 16.0);
    EXPECT_EQ(statusFormat.color, 0x000000u);
    EXPECT_EQ(statusFormat.bold, true);
    EXPECT_GE(status.height(), status.textHeight());

    // One row in the given order, 4 pixels before each button, all 4 below the status line.
    const auto& buttons = console.buttons();
    ASSERT_EQ(buttons.size(), 3u);
    // x carries the expected left edge along the row. The first button sits at 4; if it were 100
    // wide, the second would sit at 4 + 100 + 4 = 108. Measured widths are used, so the check
    // holds whatever the labels' text measures.
    double x = 4;
    const Lines labels = {"Simulate Back Button", "Second", "Third"};
    for (size_t i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(labels[i]);
        EXPECT_EQ(buttons[i]->cmd()->getLabel(), labels[i]);
        EXPECT_EQ(buttons[i]->parent(), console.uiContainer().get());
        EXPECT_DOUBLE_EQ(buttons[i]->x(), x);
        EXPECT_DOUBLE_EQ(buttons[i]->y(), status.height() + 4);
        x += buttons[i]->width() + 4;
    }

    // A click on the second button in the window runs its command.
    const auto& second = *buttons[1];
    // Button positions are relative to the button area, while pointer input is in stage
    // coordinates, so the area's y of 580 is added. Aiming at the centre keeps the click clear of
    // the 4 pixel gaps.
    const double cx = second.x() + second.width() / 2, cy = 580 + second.y() + second.height() / 2;
    stage.pointerMove(cx, cy);
    stage.pointerDown(cx, cy);
    stage.pointerUp(cx, cy);
    EXPECT_EQ(ran, Lines{"Second"});

    const rt::BitmapData& frame = window->render();
    EXPECT_EQ(frame.width(), 600);
    EXPECT_EQ(frame.height(), 800);
}

TEST_F(TestHarnessTest, ErrorLinesAreRedBoldAndLargerFromTheirLineBreakOn) {
    installWindows();
    TestHarness console;
    console.createConsole(std::vector<std::shared_ptr<ui::ICommand>>{});
    auto& log = *console.txtConsole();
    struct Row {
        int level;
        uint32_t color;
        double size;
        bool bold;
    };
    // Levels 2, 1 and -1 all count as errors and 0 as plain. The zeros come after error lines on
    // purpose, to show that the red, bold format does not carry over into the next plain line.
    const Row rows[] = {{2, 0xFF0000, 16, true}, {0, 0x000000, 10, false}, {1, 0xFF0000, 16, true},
                        {-1, 0xFF0000, 16, true}, {0, 0x000000, 10, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.level);
        // The length before logging is the index of the line break that log puts in front of the
        // new line. For the first row the text is "[Sandbox Start]", 15 characters, so the break
        // is at index 15.
        const int at = log.length();
        console.log("line of level " + std::to_string(row.level), row.level);
        ASSERT_EQ(log.text().substr(at, 1), "\n");
        const rt::TextFormat whole = log.getTextFormat(at, log.length());
        // The break is checked by itself as well as within the whole line, since the format has to
        // start there and not at the first letter.
        const rt::TextFormat lineBreak = log.getTextFormat(at, at + 1);
        for (const rt::TextFormat& f : {whole, lineBreak}) {
            EXPECT_EQ(f.color, row.color);
            EXPECT_EQ(f.size, row.size);
            // An unset bold counts as not bold.
            EXPECT_EQ(f.bold.value_or(false), row.bold);
            EXPECT_EQ(f.font, "Arial");
        }
    }
    // The range 0 to 15 covers just the start line, ending before the first logged line's break.
    EXPECT_EQ(log.getTextFormat(0, 15).size, 10.0) << "the start line keeps its format";
}

TEST_F(TestHarnessTest, TheNewestLineStaysInViewUntilTheWindowCloses) {
    auto port = installWindows();
    TestHarness console;
    console.createConsole(std::vector<std::shared_ptr<ui::ICommand>>{});
    auto& log = *console.txtConsole();
    // Every seventh line is an error, 42 of the 300, so tall and short lines mix and the scrolling
    // cannot rely on one line height. With the start line that makes 301 lines.
    for (int i = 1; i <= 300; ++i) console.log("line " + std::to_string(i), i % 7 == 0 ? 2 : 0);
    EXPECT_EQ(log.numLines(), 301);
    EXPECT_GT(log.scrollV(), 1);
    EXPECT_EQ(log.scrollV(), log.maxScrollV());
    EXPECT_EQ(log.bottomScrollV(), 301) << "the newest line is in view";

    // Closing the window closes only the console; the log goes on collecting.
    const int scrolled = log.scrollV();
    port->windows().front()->close();
    EXPECT_TRUE(console.winConsole()->closed());
    console.log("after the window closed", 0);
    EXPECT_EQ(log.numLines(), 302);
    EXPECT_EQ(log.scrollV(), scrolled);
}

// The game's stage animates at every frame beside the console window: the console is drawn
// again only for a change of its own, such as a new log line.
TEST_F(TestHarnessTest, TheConsoleIsDrawnAgainOnlyWhenItsOwnContentChanges) {
    auto port = installWindows();
    TestHarness console;
    Lines ran;
    console.createConsole(commands({"Simulate Back Button"}, ran));
    auto window = port->windows().front();
    auto game = std::make_shared<rt::Stage>();
    game->setWindowSize(64, 48);
    auto runner = std::make_shared<rt::Sprite>();
    runner->graphics().beginFill(0xFF0000, 1);
    runner->graphics().drawRect(0, 0, 8, 8);
    game->addChild(runner);
    rt::Renderer gameRenderer(*game);
    // Both renderers are asked at every step, so a difference in their counts comes from what
    // changed and not from how often they were called. The runner moves at each step, even at the
    // wrap from 39 back to 0.
    auto frame = [&](int i) {
        runner->setX(i % 40);
        gameRenderer.renderIfChanged();
        window->render();
    };
    frame(0);
    // The first frame has to draw the console once; the later counts are compared with this one.
    const uint64_t consoleDrawn = window->renderer().framesDrawn();
    ASSERT_EQ(consoleDrawn, 1u);

    for (int i = 1; i <= 30; ++i) frame(i);
    // Frame 0 plus frames 1 to 30.
    EXPECT_EQ(gameRenderer.framesDrawn(), 31u);
    EXPECT_EQ(window->renderer().framesDrawn(), consoleDrawn) << "the idle console is not drawn again";

    console.log("a line", 0);
    // Ten more render calls follow the new line, but only the first finds a change to draw.
    for (int i = 31; i <= 40; ++i) frame(i);
    EXPECT_EQ(window->renderer().framesDrawn(), consoleDrawn + 1) << "one new line, one new frame";
}

// ---- With the app controller ----

using ConsoleControllerTest = ControllerFixture;

// The window port, the harness factory and the settings must all be in place before
// makeController, because the console is already open when that call returns. The recording shim
// factory stands in for the more-games screen that is opened later.
TEST_F(ConsoleControllerTest, TheDesktopContextsConsoleTakesTheLogsAndItsButtonIsTheBackKey) {
    WindowPortScope windows;
    auto port = windows.port;
    TestHarnessFactory::install();
    auto shims = std::make_shared<RecordingShimFactory>();
    seams::MoreGamesShimSeam::install(shims);
    settings();
    auto& c = makeController(quickContext(AppContext::desktopContext()));
    ASSERT_EQ(port->windows().size(), 1u);
    auto window = port->windows().front();
    rt::Stage& consoleStage = window->stage();

    // Find the console's one button and the log area in the window.
    std::shared_ptr<ui::SimpleButton> button;
    std::shared_ptr<rt::TextField> logArea;
    // Looks through the stage's children and one level below, since the button sits inside a
    // container while the log area is directly on the stage. This way the test does not depend on
    // the order of the children.
    for (int i = 0; i < consoleStage.numChildren(); ++i) {
        auto child = consoleStage.getChildAt(i);
        if (auto field = std::dynamic_pointer_cast<rt::TextField>(child)) logArea = field;
        if (auto area = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(child))
            for (int k = 0; k < area->numChildren(); ++k)
                if (auto b = std::dynamic_pointer_cast<ui::SimpleButton>(area->getChildAt(k))) button = b;
    }
    ASSERT_TRUE(button);
    ASSERT_TRUE(logArea);
    EXPECT_EQ(button->cmd()->getLabel(), "Simulate Back Button");
    auto click = [&] {
        const double x = button->x() + button->width() / 2, y = 580 + button->y() + button->height() / 2;
        consoleStage.pointerMove(x, y);
        consoleStage.pointerDown(x, y);
        consoleStage.pointerUp(x, y);
    };

    // The lines also reach the trace output as before, errors the error output too, so a
    // console that shows nothing loses nothing.
    Lines traced, errors;
    // The sinks are global and write into these local lists, so they are cleared right after the
    // two calls, before the lists go out of scope.
    rt::Trace::setTraceSink([&](std::string_view t) { traced.emplace_back(t); });
    rt::Trace::setErrorSink([&](std::string_view t) { errors.emplace_back(t); });
    c.log("from the controller", 0);
    c.gameWrapper().log("from the host", 1);
    rt::Trace::setTraceSink(nullptr);
    rt::Trace::setErrorSink(nullptr);
    EXPECT_EQ(traced, (Lines{"[AppController] from the controller", "from the host"}));
    EXPECT_EQ(errors, Lines{"from the host"});
    const std::string text = logArea->text();
    // The leading line break proves that the console's line lacks the "[AppController] " prefix
    // that the trace output carries.
    EXPECT_NE(text.find("\nfrom the controller"), std::string::npos);
    EXPECT_NE(text.find("\nfrom the host"), std::string::npos);
    EXPECT_EQ(logArea->getTextFormat(static_cast<int>(text.find("\nfrom the host")), logArea->length()).color,
              0xFF0000u);

    // The button closes an open more-games screen, as the back key does.
    loadAndBind();
    c.showMoreGames();
    ASSERT_TRUE(c.showingMoreGames());
    // Dropped so that the transcript holds only what the click causes.
    transcript().clear();
    click();
    EXPECT_FALSE(c.showingMoreGames());
    // The game hears of the dismissal first, then the overlays are checked again for the main
    // menu.
    EXPECT_EQ(transcript(), (Lines{"message qvwMoreGamesDismissed [0]", "overlays location main_menu"}));
    EXPECT_NE(logArea->text().find("Simulating Device Back Button.  Your game must set a flag in the API in order "
                                   "to get this event."),
              std::string::npos);

    // Left unconsumed (the game does not take the key), the made-up key ends nothing.
    c.gameWrapper().apiProxy->apiClass->set("gameHandlesBackButton", rt::Value(false));
    transcript().clear();
    click();
    // An empty transcript also rules out an exit, since the fixture's exit handler would note one
    // there.
    EXPECT_EQ(transcript(), Lines{});
    EXPECT_FALSE(app->exiting());

    // Closing the console's window leaves the game running and the log collecting.
    window->close();
    c.log("still collecting", 0);
    EXPECT_NE(logArea->text().find("\nstill collecting"), std::string::npos);
    EXPECT_FALSE(app->exiting());
    EXPECT_TRUE(c.gameWrapper().apiProxy);
}

// A subclass's own back handling is what the console's button runs.
class OwnBackKey final : public AppController {
public:
    using AppController::AppController;
    int keys = 0;

protected:
    // Does not pass the event on to the base class, so the base handling cannot add effects of its
    // own, and keys counts back presses alone.
    void onMainKeyDown(rt::KeyboardEvent& event) override {
        if (event.keyCode == rt::KeyboardEvent::BACK) ++keys;
    }
};

TEST_F(ConsoleControllerTest, TheButtonRunsTheSubclassesBackHandling) {
    WindowPortScope windows;
    auto port = windows.port;
    TestHarnessFactory::install();
    settings();
    auto& c = makeController<OwnBackKey>(quickContext(AppContext::desktopContext()));
    ASSERT_EQ(port->windows().size(), 1u);
    // The button area is the stage's first child, below the log area. The reference stays valid
    // because the stage keeps holding the container.
    auto& area = *std::dynamic_pointer_cast<rt::DisplayObjectContainer>(port->windows().front()->stage().getChildAt(0));
    std::shared_ptr<ui::SimpleButton> button;
    for (int k = 0; k < area.numChildren(); ++k)
        if (auto b = std::dynamic_pointer_cast<ui::SimpleButton>(area.getChildAt(k))) button = b;
    ASSERT_TRUE(button);
    // Runs the command directly, without pointer input, as only the path from the command to the
    // overridden handler matters here.
    button->cmd()->execute();
    EXPECT_EQ(c.keys, 1);
    EXPECT_FALSE(app->exiting());
}

}  // namespace
}  // namespace qvgamewrapper::testing
