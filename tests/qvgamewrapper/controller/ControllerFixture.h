#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/AppContext.h"
#include "qvgamewrapper/AppController.h"
#include "qvgamewrapper/GameConfig.h"
#include "qvgamewrapper/GameWrapper.h"
#include "qvgamewrapper/QVGameWrapper.h"
#include "qvgamewrapper/seams/IHualePage.h"
#include "qvgamewrapper/seams/IMoreGamesShim.h"
#include "qvgamewrapper/seams/IOverlayManager.h"
#include "qvgamewrapper/seams/ITestHarness.h"
#include "runtime/core/Clock.h"
#include "runtime/core/EventLoop.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/modules/ModuleScope.h"
#include "runtime/net/HttpClient.h"
#include "runtime/system/NativeApplication.h"
#include "services/apis/QVGameDataAPI.h"
#include "services/tracking/TrackingManager.h"
#include "tests/qvgamewrapper/gamehost/TestModules.h"
#include "tests/support/TempAppFolders.h"

namespace qvgamewrapper::testing {

// The collaborators the controller reaches through seams, each noting what it is asked into the
// fake game's transcript, so one list shows the order of everything.
class RecordingOverlays final : public seams::IOverlayManager {
public:
    void checkOverlaysWithGameLocation(const std::string& location) override { note("overlays location " + location); }
    void onActivate() override { note("overlays onActivate"); }
};

class RecordingHualePage final : public seams::IHualePage {
public:
    bool fails = false;
    void showMoreGames() override {
        note("huale page");
        if (fails) throw std::runtime_error("the extension is not there");
    }
};

class RecordingShimFactory final : public seams::IMoreGamesShimFactory {
public:
    std::shared_ptr<rt::DisplayObject> create(const rt::Rectangle& area, seams::CloseCommand close,
                                              std::shared_ptr<AppContext> context, const std::string& gameId,
                                              const std::string& newBaseUrl) override {
        note("shim created");
        this->area = area;
        this->close = std::move(close);
        this->context = std::move(context);
        this->gameId = gameId;
        baseUrl = newBaseUrl;
        shim = std::make_shared<rt::Sprite>();
        return shim;
    }
    rt::Rectangle area;
    seams::CloseCommand close;
    std::shared_ptr<AppContext> context;
    std::string gameId, baseUrl;
    std::shared_ptr<rt::Sprite> shim;
};

class RecordingHarness final : public seams::ITestHarness {
public:
    void createConsole(std::vector<Command> commands) override { this->commands = std::move(commands); }
    void log(const std::string& text, int level) override { lines.emplace_back(text, level); }
    void dispose() override { disposed = true; }
    std::vector<Command> commands;
    std::vector<std::pair<std::string, int>> lines;
    bool disposed = false;
};

class RecordingHarnessFactory final : public seams::ITestHarnessFactory {
public:
    std::shared_ptr<seams::ITestHarness> create() override {
        harness = std::make_shared<RecordingHarness>();
        return harness;
    }
    std::shared_ptr<RecordingHarness> harness;
};

class RecordingEventLogger final : public services::EventLogger {
public:
    bool startSession(const std::string&) override { return true; }
    void logEvent(const std::string& name) override { note("track " + name); }
    void logEvent(const std::string& name, const rt::Value&) override { note("track " + name); }
    void endSession() override { note("endSession"); }
};

// A controller whose protected operations the tests reach.
template <class Base>
class Exposed final : public Base {
public:
    using Base::Base;
    using Base::onGameEvent;
    using Base::setAmazonContext;
    using Base::setDesktopContext;
    using Base::setNookContext;
    using Base::simulateBackButton;
};

// One controller on a stage of a chosen size, on a loop and clock stepped by hand, with the
// application folders in a fresh temporary folder, a fresh application object whose exits are
// noted, the tracking back-end, the overlays and the other seams recorded, and every debug
// line captured. Game modules are written into the packaged folder by the test.
class ControllerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        folders_.open("wob-controller");
        rt::EventLoop::setCurrent(&loop);
        rt::HttpClient::setCurrent(nullptr);
        registerTestBundles();
        seen() = {};
        QVGameWrapper::resetStatics();
        QVGameWrapper::setDebugObserver([this](const std::string& line) { debug.push_back(line); });
        app = std::make_shared<rt::NativeApplication>();
        app->setExitHandler([](int code) { note("exit " + std::to_string(code)); });
        rt::NativeApplication::setInstance(app);
        services::TrackingManager::reset();
        services::TrackingManager::setEventLogger(std::make_shared<RecordingEventLogger>());
        seams::OverlayManagerSeam::install(overlays);
        stage = std::make_shared<rt::Stage>();
        stage->setScaleMode("noScale");
        stage->attachTo(loop);
        baselineScopes_ = rt::ModuleScope::liveCount();
    }

    void TearDown() override {
        dropController();
        hostRoot.reset();
        loop.runFrame();
        loop.runFrame();
        EXPECT_EQ(rt::ModuleScope::liveCount(), baselineScopes_) << "a module load outlived the test";
        stage->detach();
        stage.reset();
        seams::OverlayManagerSeam::reset();
        seams::HualePageSeam::reset();
        seams::MoreGamesShimSeam::reset();
        seams::TestHarnessSeam::reset();
        services::TrackingManager::reset();
        rt::NativeApplication::setInstance(nullptr);
        QVGameWrapper::setDebugObserver(nullptr);
        QVGameWrapper::resetStatics();
        ALSettings::reset();
        GameConfig::reset();
        services::QVGameDataAPI::reset();
        rt::EventLoop::setCurrent(nullptr);
        folders_.close();
    }

    // The descriptor's settings as key and value; "flr" is always there, so the analytics
    // session starts and the tracked events are noted.
    void settings(std::map<std::string, std::string> values = {}) {
        values.emplace("flr", "test-key");
        std::string xml = "<application><id>com.quorvane.test</id><description>";
        for (const auto& [key, value] : values) xml += "<text lang=\"" + key + "\">" + value + "</text>";
        xml += "</description></application>";
        ASSERT_TRUE(ALSettings::loadXML(ALSettings::stripXMLNamespaces(xml)));
    }

    // A context that loads without the splash, as the tests want the game at once.
    static std::shared_ptr<AppContext> quickContext(std::shared_ptr<AppContext> context = nullptr) {
        if (!context) context = AppContext::googlePlayContext();
        context->skipSplash = true;
        return context;
    }

    // The controller on a stage of the given size, made as start-up makes it.
    template <class Controller = Exposed<AppController>>
    Controller& makeController(std::shared_ptr<AppContext> context = quickContext(), int width = 1024,
                               int height = 600) {
        stage->setWindowSize(width, height);
        QVGameWrapper::originalScreenRect = {0, 0, static_cast<double>(width), static_cast<double>(height)};
        QVGameWrapper::ORIENTATION = rt::NativeApplication::orientationFor(width, height);
        QVGameWrapper::ctx = context;
        if (!hostRoot) hostRoot = std::make_shared<QVGameWrapper>();
        auto made = std::make_shared<Controller>(*stage, QVGameWrapper::originalScreenRect, context);
        controller = made;
        QVGameWrapper::appController = made;
        return *made;
    }

    // Loads the fake game through the controller and runs frames until it is bound.
    void loadAndBind(const ModuleEntries& game = fakeGame()) {
        controller->loadGame(package("game.mod", game));
        for (int i = 0; i < 6 && !bound(); ++i) loop.runFrame();
        ASSERT_TRUE(bound()) << "the game was not bound";
        seen().transcript.clear();
    }
    // Unloads the controller's game and lets the controller go, as the next row of a table needs.
    void dropController() {
        if (controller) controller->gameWrapper().shutdownGame();
        QVGameWrapper::appController.reset();
        controller.reset();
        loop.runFrame();
    }
    bool bound() const { return controller && controller->gameWrapper().apiProxy != nullptr; }

    std::string package(const std::string& name, const ModuleEntries& entries) {
        writeModule(root_ / "packaged" / name, entries, root_);
        return name;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) loop.runFrame();
    }
    // Moves the clock on and runs one frame.
    void advance(double ms) {
        clock.advance(ms);
        loop.runFrame();
    }

    static std::vector<std::string>& transcript() { return seen().transcript; }
    bool debugHas(const std::string& line) const {
        return std::find(debug.begin(), debug.end(), line) != debug.end();
    }

    rt::ManualClock clock;
    rt::EventLoop loop{clock};
    std::shared_ptr<rt::Stage> stage;
    std::shared_ptr<rt::NativeApplication> app;
    std::shared_ptr<RecordingOverlays> overlays = std::make_shared<RecordingOverlays>();
    std::shared_ptr<QVGameWrapper> hostRoot;
    std::shared_ptr<AppController> controller;
    std::vector<std::string> debug;

private:
    rt::test::TempAppFolders folders_;
    const std::filesystem::path& root_ = folders_.root();
    size_t baselineScopes_ = 0;
};

}  // namespace qvgamewrapper::testing
