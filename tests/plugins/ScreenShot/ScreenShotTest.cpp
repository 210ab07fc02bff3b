#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/GameSettings.h"
#include "engine/ViewPort.h"
#include "engine/functions/Actions.h"
#include "engine/menus/Menu.h"
#include "engine/menus/Menus.h"
#include "plugins/ScreenShot/ScreenShot.h"
#include "plugins/ScreenShot/Setup.h"
#include "runtime/core/Clock.h"
#include "runtime/core/EventLoop.h"
#include "runtime/display/Bitmap.h"
#include "runtime/graphics/BitmapData.h"
#include "runtime/graphics/ImageCodec.h"
#include "runtime/system/SystemPorts.h"
#include "tests/engine/functions/BuiltinFixture.h"

namespace lumora::screenshot {
namespace {

// A game of 1024 x 600 with a playing menu (1) and the saving (2), saved (3) and not-saved (4)
// menus, the screenshot plug-in loaded, a hand-stepped clock and a recording photo library.
class ScreenShotTest : public lumora::testing::BuiltinFixture {
protected:
    ScreenShotTest() : loop(clock) {}

    void SetUp() override {
        BuiltinFixture::SetUp();
        rt::EventLoop::setCurrent(&loop);
        library = std::make_shared<rt::RecordingPhotoLibrary>(loop);
        rt::SystemPorts::setPhotoLibrary(library);
        plugin = PlayerPluginInterfacer::create<screenshot::Setup>();
        boot(R"(<xml><systemVariables>
            <systemVariable id="1" label="width" initialValue="1024"/>
            <systemVariable id="2" label="height" initialValue="600"/>
          </systemVariables><menus>
            <menu id="1" label="Play" startup="true"/>
            <menu id="2" label="Saving"/><menu id="3" label="Saved"/><menu id="4" label="NotSaved"/>
          </menus><triggers/></xml>)");
        // Something to see on each menu: a 10 x 10 block of the menu's own colour at 0,0 and, on
        // the playing menu, one at the bottom-right corner of the game.
        for (int id = 1; id <= 4; ++id) menu(id)->display->addChild(block(colorOf(id), 0, 0));
        corner = block(0xFF00FF00, 1014, 590);
        menu(1)->display->addChild(corner);
    }
    void TearDown() override {
        BuiltinFixture::TearDown();
        rt::SystemPorts::reset();
        rt::EventLoop::setCurrent(nullptr);
    }

    static uint32_t colorOf(int menuId) { return 0xFF000000u | uint32_t(menuId * 0x200000); }
    static std::shared_ptr<rt::Bitmap> block(uint32_t color, double x, double y) {
        auto bitmap = std::make_shared<rt::Bitmap>(rt::BitmapData::create(10, 10, false, color));
        bitmap->setX(x);
        bitmap->setY(y);
        return bitmap;
    }
    static Menu* menu(int id) { return Menus::getMenu(id); }
    static int current() { return GameSettings::get().currentMenu ? GameSettings::get().currentMenu->id : -1; }

    bool shoot() {
        return Actions::findActionFunction(screenshot::Setup::kActionKey)->execute(nullptr, {menu(2), menu(3), menu(4)});
    }
    // Lets the clock run on by that much, running the frames in between.
    void wait(double ms) {
        clock.advance(ms);
        loop.runFrame();
    }
    std::shared_ptr<rt::BitmapData> saved(size_t index) {
        const rt::Bytes& png = library->pictures.at(index);
        return rt::decodeImage(png.data(), png.size());
    }

    rt::ManualClock clock;
    rt::EventLoop loop;
    std::shared_ptr<rt::RecordingPhotoLibrary> library;
    std::shared_ptr<rt::Bitmap> corner;
    screenshot::Setup* plugin = nullptr;
};

TEST_F(ScreenShotTest, RegistersTheOneActionUnderTheDressUpPrefix) {
    EXPECT_EQ(plugin->label, "sorrelbyScreenShot");
    ASSERT_EQ(plugin->actionFunctions.size(), 1u);
    FunctionBase* action = Actions::findActionFunction("sorrelbyDurerArEdovur4-screenShot");
    ASSERT_TRUE(action);
    EXPECT_EQ(action->builderLabel, "Screenshot - Take Screenshot");
    EXPECT_EQ(action->complexFunctionPre, "action[sorrelbyDurerArEdovur4-screenShot");
    EXPECT_EQ(action->amountOfVariables(), 3);
    // Each initiation files a new action object.
    plugin->afterPreloader();
    EXPECT_NE(Actions::findActionFunction(screenshot::Setup::kActionKey), action);
}

TEST_F(ScreenShotTest, SavingMenuAtOnceThenSavedAfterTheLibraryAnswers) {
    ASSERT_EQ(current(), 1);
    EXPECT_TRUE(shoot());
    EXPECT_EQ(current(), 2);
    EXPECT_EQ(GameSettings::get().previousMenu, menu(1));
    wait(399);
    EXPECT_EQ(current(), 2);
    EXPECT_TRUE(library->pictures.empty());
    wait(1);  // the timer hands the picture over; the answer comes on a later turn of the loop
    wait(0);
    ASSERT_EQ(library->pictures.size(), 1u);
    EXPECT_EQ(current(), 3);
    EXPECT_EQ(GameSettings::get().previousMenu, menu(2));
}

TEST_F(ScreenShotTest, LibraryErrorShowsTheNotSavedMenu) {
    library->failWith = "disk full";
    shoot();
    wait(400);
    wait(0);
    EXPECT_EQ(current(), 4);
    EXPECT_TRUE(library->pictures.empty());
}

TEST_F(ScreenShotTest, PictureHasTheGameSizeShowsThePlayingMenuAndIgnoresTheDisplayScale) {
    // Shown at half size on a small screen; a block outside the game is cut off.
    GameSettings::get().gameViewPort->setScaleX(0.5);
    GameSettings::get().gameViewPort->setScaleY(0.5);
    menu(1)->display->addChild(block(0xFFFFFFFF, 1030, 0));
    shoot();
    wait(400);
    wait(0);
    auto picture = saved(0);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 1024);
    EXPECT_EQ(picture->height(), 600);
    EXPECT_EQ(picture->getPixel32(0, 0), colorOf(1));        // the playing menu, not the saving one
    EXPECT_EQ(picture->getPixel32(1023, 599), 0xFF00FF00u);  // one pixel per game unit
    EXPECT_EQ(picture->getPixel32(500, 300), 0xFF000000u);   // opaque black where nothing is
}

TEST_F(ScreenShotTest, ChangesMadeJustBeforeTheCaptureAreInThePicture) {
    corner->setVisible(false);  // as a trigger that hides a button and then takes the picture
    shoot();
    wait(400);
    wait(0);
    EXPECT_EQ(saved(0)->getPixel32(1023, 599), 0xFF000000u);
}

TEST_F(ScreenShotTest, TwoRunsWithinTheDelayEachSaveTheirOwnPictureOnce) {
    shoot();
    wait(200);
    // The second run starts from the saving menu with the corner block moved away.
    GameSettings::get().currentMenu = menu(1);
    GameSettings::menuChange();
    corner->setVisible(false);
    shoot();
    wait(200);  // first timer
    wait(0);
    wait(200);  // second timer
    wait(0);
    ASSERT_EQ(library->pictures.size(), 2u);
    EXPECT_EQ(saved(0)->getPixel32(1023, 599), 0xFF00FF00u);
    EXPECT_EQ(saved(1)->getPixel32(1023, 599), 0xFF000000u);
    EXPECT_EQ(current(), 3);
}

TEST_F(ScreenShotTest, ACaptureUnderWayEndsWithItsOwnMenusAfterTheActionIsReplaced) {
    FunctionBase* old = Actions::findActionFunction(screenshot::Setup::kActionKey);
    EXPECT_TRUE(old->execute(nullptr, {menu(2), menu(4), menu(1)}));  // "saved" here is menu 4
    plugin->afterPreloader();  // the next initiation files a new action object
    ASSERT_NE(Actions::findActionFunction(screenshot::Setup::kActionKey), old);
    wait(400);
    wait(0);
    ASSERT_EQ(library->pictures.size(), 1u);
    EXPECT_EQ(current(), 4);
}

TEST_F(ScreenShotTest, MenuSlotsThatNameNoMenuSwitchNothing) {
    EXPECT_TRUE(Actions::findActionFunction(screenshot::Setup::kActionKey)->execute(nullptr, {lit("2"), nullptr}));
    EXPECT_EQ(current(), 1);
    wait(400);
    wait(0);
    EXPECT_EQ(library->pictures.size(), 1u);
    EXPECT_EQ(current(), 1);
}

}  // namespace
}  // namespace lumora::screenshot
