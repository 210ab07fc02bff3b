// The packaged combo picker: loaded as the host loads it, with the named children the picker's
// walk gives behaviour to, and a look at its two pages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "qvgamewrapper/FileStorage.h"
#include "runtime/clips/ClipBundle.h"
#include "runtime/clips/MovieClip.h"
#include "runtime/graphics/ImageCodec.h"
#include "runtime/modules/Loader.h"
#include "runtime/modules/LoaderInfo.h"
#include "runtime/render/Renderer.h"
#include "runtime/storage/AppFolders.h"
#include "runtime/text/TextField.h"
#include "tests/wrapper/PackagedModuleFixture.h"

namespace rt {
namespace {

class ComboPickerModule : public test::PackagedModuleFixture {
public:
    void SetUp() override {
        PackagedModuleFixture::SetUp();
        stage->setWindowSize(1024, 600);
    }

    std::shared_ptr<MovieClip> load() {
        loader = std::make_shared<Loader>();
        loaders.push_back(loader);
        std::string error;
        loader->contentLoaderInfo()->addEventListener(ErrorEvent::IO_ERROR,
                                                      [&error](Event& e) { error = e.as<ErrorEvent>()->text; });
        loader->load(qvgamewrapper::FileStorage::getFilePath("combopicker.mod"));
        frames(2);
        auto root = std::dynamic_pointer_cast<MovieClip>(loader->content());
        EXPECT_TRUE(root) << error;
        if (root) stage->addChild(root);
        return root;
    }

    std::shared_ptr<Loader> loader;
};

TEST_F(ComboPickerModule, HoldsTheTwoPagesWithTheNamedChildrenOfThePicker) {
    auto root = load();
    ASSERT_TRUE(root);
    EXPECT_EQ(loader->contentLoaderInfo()->width(), 1024);
    EXPECT_EQ(loader->contentLoaderInfo()->height(), 600);
    ASSERT_EQ(root->numChildren(), 2);
    auto page1 = std::dynamic_pointer_cast<MovieClip>(root->getChildAt(0));
    auto page2 = std::dynamic_pointer_cast<MovieClip>(root->getChildByName("page_2"));
    ASSERT_TRUE(page1 && page2);
    EXPECT_EQ(page1->name(), "page_1");
    EXPECT_TRUE(page1->visible());
    EXPECT_FALSE(page2->visible());

    // Buttons are clips (containers take the pointer); the ad slot's child name carries the
    // application id; the marker reports the main menu.
    const char* const page1Clips[] = {"btn_loadgame_game", "btn_moregames", "btn_quit", "btn_showNextAd",
                                      "btn_showpage_2", "content_ad300x250_com.quorvane.wobbletonstables",
                                      "event_reportGameState_mainMenu"};
    for (const char* name : page1Clips) EXPECT_TRUE(std::dynamic_pointer_cast<MovieClip>(page1->getChildByName(name))) << name;
    EXPECT_TRUE(std::dynamic_pointer_cast<MovieClip>(page2->getChildByName("btn_showpage_1")));
    // No news view on the desktop, so no news child.
    for (const auto& child : page1->children()) EXPECT_EQ(child->name().find("content_webview"), std::string::npos);

    auto name = std::dynamic_pointer_cast<TextField>(page1->getChildByName("txt_playerName"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->type(), TextFieldType::Input);
    auto deviceId = std::dynamic_pointer_cast<TextField>(page1->getChildByName("txt_deviceId"));
    ASSERT_TRUE(deviceId);
    EXPECT_FALSE(deviceId->visible());

    // The slot's next-advert button stands beside the slot, not on it.
    Rectangle slot = page1->getChildByName("content_ad300x250_com.quorvane.wobbletonstables")->getBounds(page1.get());
    Rectangle next = page1->getChildByName("btn_showNextAd")->getBounds(page1.get());
    EXPECT_EQ(slot.width, 300);
    EXPECT_EQ(slot.height, 250);
    EXPECT_GE(next.x, slot.x + slot.width);
    // Every button lies inside the 1024 x 600 frame.
    for (const auto& child : page1->children()) {
        if (child->name().rfind("btn_", 0) != 0) continue;
        Rectangle b = child->getBounds(page1.get());
        EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.x + b.width <= 1024 && b.y + b.height <= 600) << child->name();
    }
    screenshot("combopicker-page1");
    page1->setVisible(false);
    page2->setVisible(true);
    screenshot("combopicker-page2");
}

}  // namespace
}  // namespace rt
