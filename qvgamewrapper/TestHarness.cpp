/*
 * Collects log lines in a text field and, where a native window can be made, shows that field
 * above a status line and a row of command buttons. The field is created by whichever comes first,
 * log() or createConsole(), so lines logged before the window opens appear in it later. Plain
 * commands are wrapped as button commands and handed to the overload that builds the window. That
 * overload can stop early, which leaves the window and layout pointers null, and the other methods
 * test for this.
 */
#include "qvgamewrapper/TestHarness.h"

#include "qvgamewrapper/ui/InlineCommand.h"
#include "runtime/display/NativeWindow.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/text/TextField.h"

namespace qvgamewrapper {

namespace {
rt::TextFormat consoleFormat(uint32_t color) {
    rt::TextFormat f;
    f.font = "Arial";
    f.size = 16;
    f.color = color;
    f.bold = true;
    return f;
}
}  // namespace

const rt::TextFormat TestHarness::INFO_FORMAT = consoleFormat(0x000000);
const rt::TextFormat TestHarness::ERROR_FORMAT = consoleFormat(0xFF0000);

void TestHarness::makeLogArea() {
    txtConsole_ = std::make_shared<rt::TextField>();
    rt::TextFormat f;
    f.font = LOG_FONT;
    f.size = LOG_FONT_SIZE;
    f.color = 0x000000;
    txtConsole_->setDefaultTextFormat(f);
    txtConsole_->setMultiline(true);
    txtConsole_->setBorder(true);
    txtConsole_->setWidth(LOG_SIZE);
    txtConsole_->setHeight(LOG_SIZE);
    txtConsole_->setX(LOG_X);
    txtConsole_->setY(LOG_Y);
    txtConsole_->setText(START_TEXT);
}

void TestHarness::createConsole(std::vector<Command> commands) {
    std::vector<std::shared_ptr<ui::ICommand>> made;
    made.reserve(commands.size());
    // The vector was taken by value, so each callback can be moved out of it without touching the
    // caller's list. A command with an empty callback still gets its button; pressing it does
    // nothing.
    for (Command& c : commands)
        made.push_back(std::make_shared<ui::InlineCommand>(c.label, [run = std::move(c.run)](const rt::ValueList&) {
            if (run) run();
        }));
    createConsole(made);
}

void TestHarness::createConsole(const std::vector<std::shared_ptr<ui::ICommand>>& commands) {
    if (!txtConsole_) makeLogArea();
    // Both early returns come after the log area is made, so log() works the same with or without
    // a window.
    if (!rt::NativeWindow::isSupported()) return;

    rt::NativeWindowInitOptions options;
    options.type = rt::NativeWindowType::Utility;
    options.resizable = false;
    options.width = WINDOW_WIDTH;
    options.height = WINDOW_HEIGHT;
    winConsole_ = rt::NativeWindow::create(options);
    if (!winConsole_) return;
    rt::Stage& stage = winConsole_->stage();
    stage.setScaleMode("noScale");
    stage.setAlign("TL");

    uiContainer_ = std::make_shared<rt::Sprite>();
    txtStatus_ = std::make_shared<rt::TextField>();
    txtStatus_->setDefaultTextFormat(INFO_FORMAT);
    txtStatus_->setText(STATUS_TEXT);
    txtStatus_->setWidth(BUTTON_AREA.width);
    // As high as its text, with the box's margin around it, so the text is not cut.
    txtStatus_->setHeight(txtStatus_->textHeight() + 2 * rt::TextLayout::kGutter);
    txtStatus_->setY(0);
    uiContainer_->addChild(txtStatus_);

    // The status line's measured height is taken from the top of the button area and the buttons
    // get the rest. With a status height of 24, they start at y 24 and have 120 - 24 = 96 left.
    const double statusHeight = txtStatus_->height();
    layout_ = std::make_unique<ui::ButtonLayout>(
        rt::Rectangle{0, statusHeight, BUTTON_AREA.width, BUTTON_AREA.height - statusHeight}, BUTTON_PADDING);
    for (const auto& command : commands) layout_->addButton(ui::SimpleButton::create(command));
    layout_->attach(uiContainer_);
    layout_->layout();

    // Places the container directly under the log box, at 10 + 570 = 580. The status line and
    // buttons use positions relative to the container, so they move with it.
    uiContainer_->setY(LOG_Y + LOG_SIZE);
    stage.addChild(uiContainer_);
    stage.addChild(txtConsole_);
    winConsole_->activate();
}

bool TestHarness::showing() const { return winConsole_ && !winConsole_->closed(); }

void TestHarness::log(const std::string& text, int level) {
    if (!txtConsole_) makeLogArea();
    // The length before the append marks where the new text begins. Logging "abc" as the first
    // line after the 15 characters of START_TEXT gives the range 15 to 19, which takes in the line
    // break and leaves earlier lines in their own format.
    const int at = txtConsole_->length();
    txtConsole_->appendText("\n" + text);
    if (level != 0) txtConsole_->setTextFormat(ERROR_FORMAT, at, txtConsole_->length());
    // The newest line stays in view while the console shows.
    if (showing()) txtConsole_->setScrollV(txtConsole_->maxScrollV());
}

const std::vector<std::shared_ptr<ui::SimpleButton>>& TestHarness::buttons() const {
    // A static empty list lets the method return a reference that stays valid even when no layout
    // was built.
    static const std::vector<std::shared_ptr<ui::SimpleButton>> none;
    return layout_ ? layout_->buttons() : none;
}

void TestHarnessFactory::install() { seams::TestHarnessSeam::install(std::make_shared<TestHarnessFactory>()); }

}  // namespace qvgamewrapper
