#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/AppContext.h"
#include "qvgamewrapper/GameConfig.h"
#include "qvgamewrapper/GameWrapper.h"
#include "qvgamewrapper/GameWrapperController.h"
#include "qvgamewrapper/LocalLoader.h"
#include "qvgamewrapper/QVGameWrapper.h"
#include "runtime/core/Clock.h"
#include "runtime/core/EventLoop.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Stage.h"
#include "runtime/modules/ModuleScope.h"
#include "runtime/net/HttpClient.h"
#include "services/apis/QVGameDataAPI.h"
#include "tests/qvgamewrapper/gamehost/TestModules.h"
#include "tests/support/TempAppFolders.h"

namespace qvgamewrapper::testing {

// Records what the host asks of its controller.
class RecordingController final : public GameWrapperController {
public:
    void showMoreGames(const std::string& category, const std::string& baseURL) override {
        moreGames.emplace_back(category, baseURL);
    }
    std::vector<std::pair<std::string, std::string>> moreGames;
};

// One host on a stage of a chosen size, on a loop and clock stepped by hand, with the
// application folders in a fresh temporary folder, the settings of a chosen descriptor and
// every debug and log line captured. Modules are written into the packaged folder by the test.
class GameHostFixture : public ::testing::Test {
protected:
    void SetUp() override {
        folders_.open("wob-gamehost");
        rt::EventLoop::setCurrent(&loop);
        rt::HttpClient::setCurrent(nullptr);
        registerTestBundles();
        seen() = {};
        QVGameWrapper::resetStatics();
        QVGameWrapper::setDebugObserver([this](const std::string& line) { debug.push_back(line); });
        stage = std::make_shared<rt::Stage>();
        stage->setScaleMode("noScale");
        stage->attachTo(loop);
        baselineScopes_ = rt::ModuleScope::liveCount();
    }

    void TearDown() override {
        host.reset();
        hostRoot.reset();
        loop.runFrame();
        loop.runFrame();
        EXPECT_EQ(rt::ModuleScope::liveCount(), baselineScopes_) << "a module load outlived the test";
        stage->detach();
        stage.reset();
        QVGameWrapper::setDebugObserver(nullptr);
        QVGameWrapper::resetStatics();
        ALSettings::reset();
        GameConfig::reset();
        services::QVGameDataAPI::reset();
        rt::EventLoop::setCurrent(nullptr);
        folders_.close();
    }

    // The descriptor's settings ("bgc", "stg", ...) as key and value.
    void settings(const std::map<std::string, std::string>& values) {
        std::string xml = "<application><id>com.quorvane.test</id><description>";
        for (const auto& [key, value] : values) xml += "<text lang=\"" + key + "\">" + value + "</text>";
        xml += "</description></application>";
        ASSERT_TRUE(ALSettings::loadXML(xml));
    }

    // The window (and so the stage) now, the one recorded at start-up, and the host on it.
    void makeHost(int width = 1024, int height = 600, std::shared_ptr<AppContext> context = nullptr,
                  std::optional<std::pair<int, int>> startSize = std::nullopt, bool recordLog = true) {
        stage->setWindowSize(width, height);
        auto [w0, h0] = startSize.value_or(std::make_pair(width, height));
        QVGameWrapper::originalScreenRect = {0, 0, static_cast<double>(w0), static_cast<double>(h0)};
        if (!context) {
            context = AppContext::googlePlayContext();
            context->skipSplash = true;
        }
        QVGameWrapper::ctx = context;
        hostRoot = std::make_shared<QVGameWrapper>();
        host = std::make_unique<GameWrapper>(*stage, QVGameWrapper::originalScreenRect, context, controller);
        if (recordLog) host->log = [this](const std::string& text, int level) { logs.emplace_back(text, level); };
    }

    // Writes a module into the packaged folder and gives its name.
    std::string package(const std::string& name, const ModuleEntries& entries) {
        writeModule(root_ / "packaged" / name, entries, root_);
        return name;
    }
    std::string storageUrl(const std::string& name, const ModuleEntries& entries) {
        writeModule(root_ / "storage" / name, entries, root_);
        return "file://" + (root_ / "storage" / name).string();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) loop.runFrame();
    }
    // Moves the clock on and runs one frame.
    void advance(double ms) {
        clock.advance(ms);
        loop.runFrame();
    }
    // Runs frames until the host has bound a game (or gave up after a few).
    bool bindWithin(int limit = 6) {
        for (int i = 0; i < limit && !host->apiProxy; ++i) loop.runFrame();
        return host->apiProxy != nullptr;
    }

    bool debugHas(const std::string& line) const {
        return std::find(debug.begin(), debug.end(), line) != debug.end();
    }
    bool logged(const std::string& text, int level = 0) const {
        return std::find(logs.begin(), logs.end(), std::make_pair(text, level)) != logs.end();
    }
    std::vector<std::string> logTexts() const {
        std::vector<std::string> out;
        for (const auto& [text, level] : logs) out.push_back(text);
        return out;
    }

    rt::ManualClock clock;
    rt::EventLoop loop{clock};
    std::shared_ptr<rt::Stage> stage;
    RecordingController controller;
    std::shared_ptr<QVGameWrapper> hostRoot;
    std::unique_ptr<GameWrapper> host;
    std::vector<std::string> debug;
    std::vector<std::pair<std::string, int>> logs;

private:
    rt::test::TempAppFolders folders_;
    const std::filesystem::path& root_ = folders_.root();
    size_t baselineScopes_ = 0;
};

}  // namespace qvgamewrapper::testing
