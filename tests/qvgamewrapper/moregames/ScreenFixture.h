#pragma once
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/AppContext.h"
#include "qvgamewrapper/QVGameWrapper.h"
#include "qvgamewrapper/ServiceAddresses.h"
#include "runtime/core/Clock.h"
#include "runtime/core/EventLoop.h"
#include "runtime/display/Stage.h"
#include "runtime/graphics/BitmapData.h"
#include "runtime/graphics/ImageCodec.h"
#include "runtime/net/HttpClient.h"
#include "runtime/storage/AppFolders.h"
#include "runtime/system/SystemPorts.h"
#include "services/apis/QVGameDataAPI.h"
#include "tests/services/apis/GameDataServer.h"

namespace qvgamewrapper::testing {

using Lines = std::vector<std::string>;

// A fresh packaged-files folder per test, made the application's, removed afterwards.
class PackagedFolder {
public:
    PackagedFolder() : previous_(rt::AppFolders::current()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "wob-moregames-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
        rt::AppFolders::Paths paths = previous_.paths();
        paths.packaged = path_;
        paths.storage = path_ / "storage";
        rt::AppFolders::setCurrent(rt::AppFolders(paths));
    }
    ~PackagedFolder() {
        rt::AppFolders::setCurrent(previous_);
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    PackagedFolder(const PackagedFolder&) = delete;
    PackagedFolder& operator=(const PackagedFolder&) = delete;

    // A JPEG picture of one colour under that name.
    void writePicture(const std::string& name, int width, int height) const {
        std::vector<uint8_t> bytes = rt::encodeJpeg(*rt::BitmapData::create(width, height, false, 0xFF3366CC));
        std::ofstream(path_ / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                            static_cast<std::streamsize>(bytes.size()));
    }

private:
    rt::AppFolders previous_;
    std::filesystem::path path_;
};

// The host's statics, settings and ports as a screen finds them, on a manual clock, with a
// 1024 x 600 landscape stage, a scripted web-view port and a recording link opener. Debug
// lines are collected.
class ScreenFixture : public ::testing::Test {
protected:
    static constexpr const char* kMoreGamesBase = "https://games.example";
    static constexpr const char* kCloseHost = "close.example";

    ScreenFixture() : loop(clock), client(loop) {
        rt::EventLoop::setCurrent(&loop);
        rt::HttpClient::setCurrent(&client);
        QVGameWrapper::resetStatics();
        QVGameWrapper::ORIENTATION = "landscape";
        QVGameWrapper::setDebugObserver([this](const std::string& line) { debug.push_back(line); });
        rt::SystemPorts::reset();
        rt::SystemPorts::setWebViews(webViews);
        rt::SystemPorts::setLinkOpener(opener);
        ALSettings::reset();
        services::QVGameDataAPI::reset();
        addresses("");
        stage->setWindowSize(1024, 600);
    }
    ~ScreenFixture() override {
        stage->removeChildren();
        services::QVGameDataAPI::reset();
        ServiceAddresses::reset();
        ALSettings::reset();
        rt::SystemPorts::reset();
        QVGameWrapper::resetStatics();
        rt::HttpClient::setCurrent(nullptr);
        rt::EventLoop::setCurrent(nullptr);
    }

    // The settings of a descriptor holding these `text` elements.
    static void settings(const std::string& texts) {
        ASSERT_TRUE(ALSettings::loadXML("<application><description>" + texts + "</description></application>"));
    }
    // The more-games base and close host, plus any further address elements.
    static void addresses(const std::string& more, const std::string& closeHost = kCloseHost) {
        ASSERT_TRUE(ServiceAddresses::load(std::string("<application><services><moreGames>") + kMoreGamesBase +
                                           "</moreGames><moreGamesCloseHost>" + closeHost + "</moreGamesCloseHost>" +
                                           more + "</services></application>"));
    }

    bool heard(const std::string& line) const { return std::find(debug.begin(), debug.end(), line) != debug.end(); }
    bool heardStart(const std::string& start) const {
        return std::any_of(debug.begin(), debug.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
    }

    void tap(double x, double y) {
        stage->pointerMove(x, y);
        stage->pointerDown(x, y);
        stage->pointerUp(x, y);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) loop.runFrame();
    }
    // The stand-in service runs on its own thread: each frame gives it a moment; the cap keeps
    // a broken case from hanging. Also waits for the reply, so no request is left running.
    bool pumpUntilRequests(size_t count) {
        for (int i = 0; i < 5'000 && (server.requestCount() < count || client.activeCount() > 0); ++i) {
            loop.runFrame();
            ::poll(nullptr, 0, 1);
        }
        return server.requestCount() >= count && client.activeCount() == 0;
    }

    services::testing::GameDataServer server;
    rt::ManualClock clock;
    rt::EventLoop loop;
    rt::HttpClient client;
    std::shared_ptr<rt::Stage> stage = std::make_shared<rt::Stage>();
    std::shared_ptr<rt::ScriptedWebViewPort> webViews = std::make_shared<rt::ScriptedWebViewPort>();
    std::shared_ptr<rt::RecordingLinkOpener> opener = std::make_shared<rt::RecordingLinkOpener>();
    Lines debug;
};

}  // namespace qvgamewrapper::testing
