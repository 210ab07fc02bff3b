#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "qvgamewrapper/GameConfig.h"
#include "qvgamewrapper/QVGameWrapper.h"
#include "qvgamewrapper/assets/ActionManager.h"
#include "qvgamewrapper/assets/AssetBundle.h"
#include "qvgamewrapper/assets/AssetLibrary.h"
#include "qvgamewrapper/menu/CustomButton.h"
#include "qvgamewrapper/menu/MenuItem.h"
#include "qvgamewrapper/menu/MenuItemBase.h"
#include "qvgamewrapper/menu/MenuScreen.h"
#include "qvgamewrapper/menu/MenuScreenManager.h"
#include "qvgamewrapper/overlays/PromotionDocument.h"
#include "runtime/graphics/ImageCodec.h"
#include "runtime/text/FontRegistry.h"
#include "runtime/text/TextField.h"
#include "tests/runtime/modules/ModuleFixture.h"

namespace qvgamewrapper::menu::testing {

using Strings = std::vector<std::string>;

// A promotion document whose menus are given whole ("<menu id=...>...</menu>...").
inline std::string document(const std::string& menus) {
    return "<promotion><config type=\"overlay\"/>" + menus + "</promotion>";
}
// A document with one menu "101" holding the given items and enter actions.
inline std::string oneMenu(const std::string& inside) { return document("<menu id=\"101\">" + inside + "</menu>"); }

// A 1024 x 600 stage on a loop stepped by hand, with fresh verbs, variables and asset library,
// the embedded font, every debug line in `debug`, and a verb "record" that notes its arguments
// (joined by "|") in `recorded`.
class MenuFixture : public rt::test::ModuleFixture {
public:
    static constexpr const char* kOverlay = "notifyDynamic";

    void SetUp() override {
        ModuleFixture::SetUp();
        stage->setWindowSize(1024, 600);
        assets::AssetBundle::registerBundle();
        resetAll();
        QVGameWrapper::setDebugObserver([this](const std::string& line) { debug.push_back(line); });
        rt::FontRegistry::shared().embedDevice(MenuItemBase::kFont);
        assets::ActionManager::registerAction("record", [this](const assets::ActionManager::Arguments& a) {
            std::string line;
            for (size_t i = 0; i < a.size(); ++i) line += (i ? "|" : "") + a[i];
            recorded.push_back(line);
        });
    }
    void TearDown() override {
        switcher.reset();
        resetAll();
        ModuleFixture::TearDown();
    }
    static void resetAll() {
        assets::AssetLibrary::resetForTesting();
        assets::ActionManager::resetForTesting();
        QVGameWrapper::resetStatics();
        GameConfig::reset();
    }

    // Makes the overlay's switcher for the document, puts it on the stage and shows a menu.
    MenuScreenManager& show(const std::string& text, const std::string& menuId = "101") {
        std::string error;
        auto parsed = overlays::PromotionDocument::parse(text, &error);
        EXPECT_TRUE(parsed) << error;
        switcher = MenuScreenManager::create(parsed, kOverlay);
        stage->addChild(switcher->display());
        switcher->renderMenu(menuId);
        return *switcher;
    }
    MenuScreen& screen() const { return *switcher->currentScreen(); }
    MenuItem& holder(size_t index) const { return *screen().items().at(index); }
    MenuItemBase* item(size_t index) const { return holder(index).item().get(); }
    CustomButton* button(size_t index) const { return dynamic_cast<CustomButton*>(item(index)); }

    void moveTo(double x, double y) { stage->pointerMove(x, y); }
    void tap(double x, double y) {
        stage->pointerMove(x, y);
        stage->pointerDown(x, y);
        stage->pointerUp(x, y);
    }

    // The module "pictures.mod" with PNG pictures under the given names, loaded.
    void loadPictures(const std::map<std::string, std::pair<int, int>>& sizes) {
        rt::test::Entries entries{{"module.xml", rt::test::manifest("Embed", assets::AssetBundle::kBundleName)}};
        std::string index = "<assets>";
        for (const auto& [name, size] : sizes) {
            auto png = rt::encodePng(*rt::BitmapData::create(size.first, size.second, true, 0xFF336699));
            index += "<asset name=\"" + name + "\" file=\"files/" + name + "\"/>";
            entries["files/" + name] = std::string(png.begin(), png.end());
        }
        entries["assets.xml"] = index + "</assets>";
        package("pictures.mod", entries);
        bool loaded = false;
        assets::AssetLibrary::loadAssetModule("pictures.mod", [&] { loaded = true; });
        for (int i = 0; i < 20 && !loaded; ++i) frames(1);
        ASSERT_TRUE(loaded);
    }

    size_t debugCount(const std::string& part) const {
        return std::count_if(debug.begin(), debug.end(),
                             [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }

    std::shared_ptr<MenuScreenManager> switcher;
    Strings debug;
    Strings recorded;
};

}  // namespace qvgamewrapper::menu::testing
