#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "qvgamewrapper/MultiAppController.h"
#include "qvgamewrapper/seams/IInGameAd.h"
#include "runtime/clips/ClipBundle.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/system/SystemPorts.h"
#include "runtime/system/WebView.h"
#include "tests/qvgamewrapper/controller/ControllerFixture.h"

namespace qvgamewrapper::testing {

// A house advert box that notes every call into the transcript under its game id.
class RecordingAd final : public seams::IInGameAd {
public:
    explicit RecordingAd(std::string id) : id_(std::move(id)) {}
    void setLog(LogSink log) override { this->log = std::move(log); }
    void loadAndShowAd(int x, int y) override { note("ad " + id_ + " at " + std::to_string(x) + "," + std::to_string(y)); }
    void hideAd() override { note("ad " + id_ + " hide"); }
    void showAd() override { note("ad " + id_ + " show"); }
    void showNextAd() override { note("ad " + id_ + " next"); }
    void shutdownAd() override {
        note("ad " + id_ + " shut");
        shut = true;
    }
    LogSink log;
    bool shut = false;

private:
    std::string id_;
};

class RecordingAdFactory final : public seams::IInGameAdFactory {
public:
    std::shared_ptr<seams::IInGameAd> create(rt::Stage&, std::shared_ptr<AppContext>, const std::string& gameId) override {
        boxes.push_back(std::make_shared<RecordingAd>(gameId));
        return boxes.back();
    }
    int live() const {
        int n = 0;
        for (const auto& b : boxes) n += !b->shut;
        return n;
    }
    std::vector<std::shared_ptr<RecordingAd>> boxes;
};

using Picker = Exposed<MultiAppController>;

// A picker document: the root symbol's layers and any further symbols. Every clip layer of
// symbol "Btn" is a 40 x 30 button; "Empty" has nothing in it.
inline std::string pickerDocument(const std::string& rootLayers, const std::string& symbols = "") {
    return "<clips version=\"1\" root=\"Picker\"><symbol name=\"Picker\">" + rootLayers + "</symbol>" + symbols +
           "<symbol name=\"Btn\"><rect width=\"40\" height=\"30\" color=\"#FF0000\"/></symbol>"
           "<symbol name=\"Empty\"/></clips>";
}
// One clip layer.
inline std::string clip(const std::string& name, double x = 0, double y = 0, const std::string& symbol = "Btn",
                        bool visible = true) {
    return "<layer kind=\"clip\" symbol=\"" + symbol + "\" name=\"" + name + "\" x=\"" + rt::Value(x).toText() +
           "\" y=\"" + rt::Value(y).toText() + "\"" + (visible ? "" : " visible=\"false\"") + "/>";
}
inline std::string nameField() {
    return "<layer kind=\"text\" name=\"txt_playerName\" x=\"0\" y=\"500\" width=\"300\" height=\"40\" type=\"input\" "
           "selectable=\"true\"/>";
}
inline std::string deviceIdField() {
    return "<layer kind=\"text\" name=\"txt_deviceId\" x=\"0\" y=\"550\" width=\"300\" height=\"20\"/>";
}

// The controller fixture with the clips bundle, a picker module written by the test, advert
// boxes and web views recorded, and the controller's log captured.
class PickerFixture : public ControllerFixture {
protected:
    void SetUp() override {
        ControllerFixture::SetUp();
        rt::ClipBundle::registerBundle();
        seams::InGameAdSeam::install(ads);
        rt::SystemPorts::setWebViews(webViews);
    }
    void TearDown() override {
        ControllerFixture::TearDown();
        MultiAppController::setDailyLevelDownload(nullptr);
        seams::InGameAdSeam::reset();
        rt::SystemPorts::reset();
    }

    void writePicker(const std::string& document) {
        package(MultiAppController::PICKER_FILE, {{"module.xml", manifest("AnyRoot", "clips")}, {"clips.xml", document}});
    }

    // A picker controller on a stage of that size, started, its log captured.
    Picker& startPicker(std::shared_ptr<AppContext> context = quickContext(), int width = 1024, int height = 600) {
        Picker& c = makeController<Picker>(std::move(context), width, height);
        c.log = [this](const std::string& text, int level) { logs.emplace_back(text, level); };
        c.start();
        return c;
    }
    Picker& picker() { return static_cast<Picker&>(*controller); }
    // Past the wait and through the load and the walk.
    void load() {
        advance(MultiAppController::START_DELAY_MS);
        frames(3);
    }

    // A named child anywhere below the picker's root.
    std::shared_ptr<rt::DisplayObject> find(const std::string& name) const {
        std::function<std::shared_ptr<rt::DisplayObject>(const rt::DisplayObjectContainer&)> search =
            [&](const rt::DisplayObjectContainer& c) -> std::shared_ptr<rt::DisplayObject> {
            for (const auto& child : c.children()) {
                if (child->name() == name) return child;
                if (auto inner = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(child))
                    if (auto found = search(*inner)) return found;
            }
            return nullptr;
        };
        auto root = static_cast<Picker&>(*controller).comboPicker();
        return root ? search(*root) : nullptr;
    }
    // A click in the middle of the named child, through the stage.
    void click(const std::string& name) {
        auto target = find(name);
        ASSERT_TRUE(target) << name;
        rt::Rectangle b = target->getBounds(stage.get());
        const double x = b.x + b.width / 2, y = b.y + b.height / 2;
        stage->pointerDown(x, y);
        stage->pointerUp(x, y);
    }

    int logged(const std::string& text) const {
        int n = 0;
        for (const auto& [line, level] : logs) n += line == text;
        return n;
    }

    std::shared_ptr<RecordingAdFactory> ads = std::make_shared<RecordingAdFactory>();
    std::shared_ptr<rt::ScriptedWebViewPort> webViews = std::make_shared<rt::ScriptedWebViewPort>();
    std::vector<std::pair<std::string, int>> logs;
};

}  // namespace qvgamewrapper::testing
