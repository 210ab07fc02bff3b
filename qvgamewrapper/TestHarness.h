#pragma once
#include <memory>
#include <string>
#include <vector>

#include "qvgamewrapper/seams/ITestHarness.h"
#include "qvgamewrapper/ui/ButtonLayout.h"
#include "qvgamewrapper/ui/ICommand.h"
#include "runtime/graphics/Rectangle.h"
#include "runtime/text/TextFormat.h"

namespace rt {
class NativeWindow;
class Sprite;
class TextField;
}  // namespace rt

namespace qvgamewrapper {

// The desktop test console: a second window beside the game with the wrapper's log, a status
// line and one button per command the app controller hands over. Where the platform has no
// further windows the log area still collects every line, but nothing is shown.
//
// The log area keeps its newest line in view while the window is open. Closing the window
// closes only the console: the application goes on and the log keeps collecting.
class TestHarness final : public seams::ITestHarness {
public:
    static const rt::TextFormat INFO_FORMAT;
    static const rt::TextFormat ERROR_FORMAT;

    static constexpr const char* START_TEXT = "[Sandbox Start]";
    static constexpr const char* STATUS_TEXT = "Ready";
    static constexpr const char* LOG_FONT = "Arial";
    static constexpr double LOG_FONT_SIZE = 10;
    static constexpr double LOG_X = 10, LOG_Y = 10, LOG_SIZE = 570;
    static constexpr int WINDOW_WIDTH = 600, WINDOW_HEIGHT = 800;
    // The button area: the status line on top, the row of buttons under it.
    static constexpr rt::Rectangle BUTTON_AREA{0, 600, 1024, 120};
    static constexpr double BUTTON_PADDING = 4;

    TestHarness() = default;
    TestHarness(const TestHarness&) = delete;
    TestHarness& operator=(const TestHarness&) = delete;

    // Builds the log area and, where the platform has further windows, opens the console with
    // one button per command, in order. Called once.
    void createConsole(const std::vector<std::shared_ptr<ui::ICommand>>& commands);
    void createConsole(std::vector<Command> commands) override;
    // A new line of the log area; any level but 0 shows it, its line break included, in
    // ERROR_FORMAT. Level 0 keeps the area's own 10-point format.
    void log(const std::string& text, int level) override;
    void dispose() override {}

    const std::shared_ptr<rt::TextField>& txtConsole() const { return txtConsole_; }
    const std::shared_ptr<rt::TextField>& txtStatus() const { return txtStatus_; }
    const std::shared_ptr<rt::Sprite>& uiContainer() const { return uiContainer_; }
    // The console's window; none without native windows.
    const std::shared_ptr<rt::NativeWindow>& winConsole() const { return winConsole_; }
    const std::vector<std::shared_ptr<ui::SimpleButton>>& buttons() const;

private:
    void makeLogArea();
    bool showing() const;

    std::shared_ptr<rt::TextField> txtConsole_;
    std::shared_ptr<rt::TextField> txtStatus_;
    std::shared_ptr<rt::Sprite> uiContainer_;
    std::shared_ptr<rt::NativeWindow> winConsole_;
    std::unique_ptr<ui::ButtonLayout> layout_;
};

// Makes the test console for the app controller of testing contexts.
class TestHarnessFactory final : public seams::ITestHarnessFactory {
public:
    std::shared_ptr<seams::ITestHarness> create() override { return std::make_shared<TestHarness>(); }
    // Puts a factory into the console seam (start-up of the host).
    static void install();
};

}  // namespace qvgamewrapper
