#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/GameConfig.h"
#include "qvgamewrapper/QVGameWrapper.h"
#include "qvgamewrapper/assets/ActionManager.h"
#include "qvgamewrapper/assets/AssetBundle.h"
#include "qvgamewrapper/assets/AssetLibrary.h"
#include "qvgamewrapper/overlays/MenuSwitcher.h"
#include "qvgamewrapper/overlays/OverlayManager.h"
#include "qvgamewrapper/overlays/OverlayVariables.h"
#include "qvgamewrapper/overlays/PromotionDocument.h"
#include "qvgamewrapper/overlays/PromotionNumbers.h"
#include "qvgamewrapper/overlays/XMLOverlay.h"
#include "qvgamewrapper/seams/IOverlayManager.h"
#include "runtime/display/Sprite.h"
#include "services/net/DeviceSharedObject.h"
#include "tests/runtime/modules/ModuleFixture.h"

namespace qvgamewrapper::overlays::testing {

using Strings = std::vector<std::string>;

// Stands in for the overlay menus: notes each menu it is asked for ("<overlay> <id>") and
// registers the overlay's "showMenu" verb the way the real switcher does.
class RecordingMenus final : public MenuSwitcher {
public:
    RecordingMenus(std::string overlay, Strings& log) : overlay_(std::move(overlay)), log_(log) {
        assets::ActionManager::registerAction("showMenu" + overlay_,
                                              [this](const assets::ActionManager::Arguments& a) { renderMenu(a[0]); });
    }
    std::shared_ptr<rt::DisplayObject> display() const override { return display_; }
    void renderMenu(const std::string& menuId) override {
        shown = menuId;
        log_.push_back(overlay_ + " " + menuId);
    }

    std::string shown;

private:
    std::string overlay_;
    Strings& log_;
    std::shared_ptr<rt::Sprite> display_ = std::make_shared<rt::Sprite>();
};

// A promotion document: the config's attributes as written, then the rest of the root.
inline std::string promotion(const std::string& configAttributes, const std::string& inside = "",
                             const std::string& rest = "") {
    return "<promotion><config " + configAttributes + ">" + inside + "</config>" + rest + "</promotion>";
}

// A stage of 1024 x 600 on a loop stepped by hand, the asset bundle, fresh overlays, verbs,
// variables and settings, and every debug line in `debug`. Landscape unless a case says.
class OverlayFixture : public rt::test::ModuleFixture {
public:
    void SetUp() override {
        ModuleFixture::SetUp();
        stage->setWindowSize(1024, 600);
        assets::AssetBundle::registerBundle();
        resetAll();
        QVGameWrapper::ORIENTATION = "landscape";
        QVGameWrapper::setDebugObserver([this](const std::string& line) { debug.push_back(line); });
        // The game sits at index 0 and the host's root above it.
        stage->addChild(std::make_shared<rt::Sprite>());
        stage->addChild(std::make_shared<rt::Sprite>());
        OverlayManager::resetForTesting(environment());
    }
    void TearDown() override {
        resetAll();
        ModuleFixture::TearDown();
    }
    static void resetAll() {
        OverlayManager::resetForTesting();
        assets::AssetLibrary::resetForTesting();
        assets::ActionManager::resetForTesting();
        OverlayVariables::reset();
        QVGameWrapper::resetStatics();
        ALSettings::reset();
        GameConfig::reset();
        services::DeviceSharedObject::reset();
        seams::OverlayManagerSeam::reset();
    }

    // What overlays made here use: the fixture's stage and recording menus.
    XMLOverlay::Environment environment() {
        XMLOverlay::Environment e;
        e.stage = [this] { return stage.get(); };
        e.menus = [this](const std::shared_ptr<const PromotionDocument>& document, const std::string& name) {
            documents[name] = document;
            auto menus = std::make_shared<RecordingMenus>(name, rendered);
            switchers[name] = menus;
            return menus;
        };
        return e;
    }

    // The module "<name>.mod" carrying the document as "<name>.xml", or the given entries.
    void packageOverlay(const std::string& name, const std::string& document) {
        packageEntries(name, {{name + ".xml", document}});
    }
    void packageEntries(const std::string& name, const rt::test::Entries& assets) {
        rt::test::Entries entries{{"module.xml", rt::test::manifest("Embed", assets::AssetBundle::kBundleName)}};
        std::string index = "<assets>";
        for (const auto& [asset, content] : assets) {
            index += "<asset name=\"" + asset + "\" file=\"files/" + asset + "\"/>";
            entries["files/" + asset] = content;
        }
        entries["assets.xml"] = index + "</assets>";
        package(name + ".mod", entries);
    }
    // Settings as the descriptor's description texts.
    static void settings(const std::map<std::string, std::string>& values) {
        std::string xml = "<application><id>com.example.overlays</id><description>";
        for (const auto& [key, value] : values) xml += "<text lang=\"" + key + "\">" + value + "</text>";
        ASSERT_TRUE(ALSettings::loadXML(xml + "</description></application>"));
    }

    // Lets every queued module load (each takes two frames).
    void loadAll() { frames(12); }

    std::shared_ptr<XMLOverlay> overlay(const std::string& name) const {
        for (const auto& o : OverlayManager::overlays())
            if (o->overlayName() == name) return o;
        return nullptr;
    }
    // Where the overlay's menus stand in design units, as "(x, y)".
    std::string menusAt(const std::string& name) const {
        auto display = overlay(name)->menuSwitcher()->display();
        return "(" + std::to_string(static_cast<int>(display->x())) + ", " +
               std::to_string(static_cast<int>(display->y())) + ")";
    }
    int stageIndex(const std::string& name) const { return stage->getChildIndex(overlay(name)->container().get()); }
    bool debugged(const std::string& line) const { return std::find(debug.begin(), debug.end(), line) != debug.end(); }
    size_t debugCount(const std::string& part) const {
        return std::count_if(debug.begin(), debug.end(),
                             [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }

    Strings debug;
    Strings rendered;  // "<overlay> <menu id>" in the order menus were built
    std::map<std::string, std::shared_ptr<const PromotionDocument>> documents;
    std::map<std::string, std::shared_ptr<RecordingMenus>> switchers;
};

}  // namespace qvgamewrapper::overlays::testing
