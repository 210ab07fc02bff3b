#pragma once
#include <httplib.h>
#include <poll.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/AppRunner.h"
#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/GameConfig.h"
#include "qvgamewrapper/QVGameWrapper.h"
#include "qvgamewrapper/assets/ActionManager.h"
#include "qvgamewrapper/assets/AssetLibrary.h"
#include "qvgamewrapper/overlays/OverlayManager.h"
#include "qvgamewrapper/overlays/OverlayVariables.h"
#include "qvgamewrapper/seams/IOverlayManager.h"
#include "qvgamewrapper/ServiceAddresses.h"
#include "runtime/backends/headless/HeadlessBackend.h"
#include "runtime/graphics/BitmapData.h"
#include "runtime/modules/ApplicationDescriptor.h"
#include "runtime/storage/AppFolders.h"
#include "runtime/storage/SharedObjectStore.h"
#include "runtime/system/NativeApplication.h"
#include "services/RetentionManager.h"
#include "services/apis/QVGameDataAPI.h"
#include "services/net/DeviceSharedObject.h"
#include "services/extensions/ReferralExtension.h"
#include "services/tracking/TrackingManager.h"
#include "services/wrappertools/WrapperTools.h"
#include "services/wrappertools/ZEMO.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/Loopback.h"

// The packaged application run in this process, headless, with the host's process-wide state
// fresh for each case, and a stand-in game-data service on 127.0.0.1.
namespace wob::hostrun {

namespace fs = std::filesystem;

// The game-data service on 127.0.0.1: records the path and the query of every request it gets
// and answers {"ok":1}, or what `answer` gives for the path when that is not empty.
class GameDataServer {
public:
    using Answer = std::function<std::string(const std::string& path)>;
    explicit GameDataServer(Answer answer = nullptr) {
        server_.Get(R"(/api/(\w+))", [this, answer = std::move(answer)](const httplib::Request& req,
                                                                          httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mutex_);
            paths_.push_back(req.path);
            // The query's fields in name order.
            std::string line = req.path;
            for (const auto& [name, value] : req.params) line += " " + name + "=" + value;
            requests_.push_back(line);
            const std::string body = answer ? answer(req.path) : std::string();
            res.set_content(body.empty() ? std::string("{\"ok\":1}") : body, "application/json");
        });
        port_ = rt::test::listenOnLoopback(server_, thread_);
    }
    ~GameDataServer() {
        server_.stop();
        thread_.join();
    }
    std::string base() const { return rt::test::loopbackBase(port_); }
    // Each request as its path and its query's fields, " name=value" in name order.
    std::vector<std::string> requests() {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }
    // The path of each request.
    std::vector<std::string> paths() {
        std::lock_guard<std::mutex> lock(mutex_);
        return paths_;
    }
    // The statistics requests sent with this stat number (and this data, unless empty).
    size_t stats(int stat, const std::string& data = "") {
        size_t n = 0;
        for (const std::string& request : requests())
            n += hasField(request, "stat=" + std::to_string(stat)) && (data.empty() || hasField(request, "data=" + data));
        return n;
    }

private:
    // Whether the request line holds the field whole: "stat=3" is not "stat=31".
    static bool hasField(const std::string& request, const std::string& field) {
        for (size_t at = request.find(" " + field); at != std::string::npos; at = request.find(" " + field, at + 1)) {
            const size_t end = at + 1 + field.size();
            if (end == request.size() || request[end] == ' ') return true;
        }
        return false;
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::vector<std::string> paths_;
    std::vector<std::string> requests_;
};

inline void resetHost() {
    qvgamewrapper::QVGameWrapper::resetStatics();
    qvgamewrapper::ALSettings::reset();
    qvgamewrapper::GameConfig::reset();
    qvgamewrapper::ServiceAddresses::reset();
    services::WrapperTools::reset();
    services::ZEMO::reset();
    services::ReferralExtension::reset();
    services::QVGameDataAPI::reset();
    services::TrackingManager::reset();
    services::RetentionManager::reset();
    rt::ApplicationDescriptor::reset();
}

// The promotion overlays' process-wide state (manager, asset library, actions, variables, the
// host's overlay seam and the device's shared objects), fresh for a run that shows overlays.
inline void resetOverlays() {
    qvgamewrapper::overlays::OverlayManager::resetForTesting();
    qvgamewrapper::assets::AssetLibrary::resetForTesting();
    qvgamewrapper::assets::ActionManager::resetForTesting();
    qvgamewrapper::overlays::OverlayVariables::reset();
    qvgamewrapper::seams::OverlayManagerSeam::reset();
    services::DeviceSharedObject::reset();
    rt::SharedObjectStore::setCurrent(nullptr);
}

// Makes `packaged` the packaged files folder, holding a copy of the shipped files without the
// game module, which the test writes there itself. Returns the folders in use before.
inline rt::AppFolders usePackagedWithoutGame(const fs::path& packaged) {
    fs::create_directories(packaged);
    rt::AppFolders saved = rt::AppFolders::current();
    for (const auto& entry : fs::directory_iterator(saved.packaged()))
        if (entry.path().filename() != "game.mod")
            fs::copy(entry.path(), packaged / entry.path().filename(), fs::copy_options::recursive);
    rt::AppFolders::Paths paths = saved.paths();
    paths.packaged = packaged;
    rt::AppFolders::setCurrent(rt::AppFolders(paths));
    return saved;
}

struct HostRun : ::testing::Test {
    fs::path dir;
    std::ostringstream messages;
    // The server outlives the application, so the client's kept-alive connections close first.
    std::unique_ptr<GameDataServer> server;
    std::unique_ptr<AppRunner> app;

    void SetUp() override {
        rt::NativeApplication::setInstance(std::make_shared<rt::NativeApplication>());
        resetHost();
        dir = apptest::scratchFolder("wob_host_");
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (app) {
            app->finish();
            app->loop().runFrame();  // the stopped modules are released at the end of a frame
            app.reset();
        }
        server.reset();
        resetHost();
        fs::remove_all(dir);
        rt::NativeApplication::setInstance(nullptr);
    }

    // Starts the packaged application (or the module given) headless; without a frame limit
    // the test decides when the run ends.
    void run(const std::string& descriptor = "", const std::string& module = "", const std::string& input = "",
             long frames = 1000000) {
        AppOptions o;
        o.headless = true;
        o.frames = frames;
        o.storageDir = (dir / "storage").string();
        o.descriptorFile = descriptor;
        o.moduleFile = module;
        o.inputFile = input;
        app = std::make_unique<AppRunner>(o, messages);
        ASSERT_TRUE(app->start()) << messages.str();
    }
    std::string write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
    const rt::BitmapData& frame() const { return *app->headless()->frame(); }
    // Pixels of the top-left corner where "Loading..." stands that are near white (the game's
    // sky there is pink).
    int whitePixelsTopLeft() const {
        int n = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 120; ++x) {
                uint32_t p = frame().getPixel(x, y);
                if (((p >> 16) & 0xFF) >= 0xF0 && ((p >> 8) & 0xFF) >= 0xF0 && (p & 0xFF) >= 0xF0) ++n;
            }
        return n;
    }
    // Runs frames, giving the network a moment between them, until `done` or the cap.
    template <class Pred>
    bool framesUntil(Pred done, int cap) {
        for (int i = 0; i < cap; ++i) {
            if (done()) return true;
            app->step();
            ::poll(nullptr, 0, 1);
        }
        return done();
    }
};

}  // namespace wob::hostrun
