#include <gtest/gtest.h>

#include "qvgamewrapper/ApiProxy.h"
#include "qvgamewrapper/TestHarness.h"
#include "runtime/display/NativeWindow.h"
#include "runtime/dynamic/ClassObject.h"
#include "runtime/render/InMemoryWindows.h"
#include "tests/qvgamewrapper/picker/PickerFixture.h"

namespace qvgamewrapper::testing {
namespace {

// The picker on the desktop context, whose test console opens in an in-memory window.
class PickerConsole : public PickerFixture {
protected:
    void SetUp() override {
        PickerFixture::SetUp();
        rt::NativeWindow::setPort(windows);
        TestHarnessFactory::install();
    }
    void TearDown() override {
        PickerFixture::TearDown();
        rt::NativeWindow::setPort(nullptr);
    }
    // Clicks the console's one button in its window.
    void pressConsoleButton() {
        ASSERT_EQ(windows->windows().size(), 1u);
        rt::Stage& consoleStage = windows->windows().front()->stage();
        auto area = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(consoleStage.getChildAt(0));
        ASSERT_TRUE(area);
        std::shared_ptr<ui::SimpleButton> button;
        for (int k = 0; k < area->numChildren(); ++k)
            if (auto b = std::dynamic_pointer_cast<ui::SimpleButton>(area->getChildAt(k))) button = b;
        ASSERT_TRUE(button);
        ASSERT_EQ(button->cmd()->getLabel(), "Simulate Back Button");
        const double x = button->x() + button->width() / 2, y = area->y() + button->y() + button->height() / 2;
        consoleStage.pointerMove(x, y);
        consoleStage.pointerDown(x, y);
        consoleStage.pointerUp(x, y);
    }
    bool bound() const { return controller && controller->gameWrapper().apiProxy != nullptr; }

    std::shared_ptr<rt::InMemoryWindowPort> windows = std::make_shared<rt::InMemoryWindowPort>();
};

TEST_F(PickerConsole, TheConsoleButtonRunsThePickersBackHandling) {
    settings();
    writePicker(pickerDocument(clip("first", 0, 0, "Empty") + clip("btn_loadgame_game", 100, 100)));
    package("game.mod", fakeGame());
    Picker& c = startPicker(quickContext(AppContext::desktopContext()));
    load();
    ASSERT_TRUE(c.comboPicker());

    // On the picker with no game the key is left unconsumed: the application goes on.
    pressConsoleButton();
    EXPECT_TRUE(c.pickerOnStage());
    EXPECT_FALSE(app->exiting());

    // A game that leaves the key to the system: the picker's handling takes it back to the picker.
    click("btn_loadgame_game");
    for (int i = 0; i < 6 && !bound(); ++i) loop.runFrame();
    ASSERT_TRUE(bound());
    EXPECT_FALSE(c.pickerOnStage());
    c.gameWrapper().apiProxy->apiClass->set("gameHandlesBackButton", rt::Value(false));
    pressConsoleButton();
    EXPECT_TRUE(c.pickerOnStage());
    EXPECT_FALSE(bound());
    EXPECT_FALSE(app->exiting());
}

}  // namespace
}  // namespace qvgamewrapper::testing
