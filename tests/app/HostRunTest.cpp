// The packaged application end to end, headless: the host shows "Loading..." for a second and
// then runs the game; with a descriptor pointing the game-data service at a local server, the
// start-up's two statistics arrive there; the game run on its own sends nothing.
#include <httplib.h>
#include <poll.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

#include "app/AppRunner.h"
#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/GameConfig.h"
#include "qvgamewrapper/QVGameWrapper.h"
#include "qvgamewrapper/ServiceAddresses.h"
#include "runtime/backends/headless/HeadlessBackend.h"
#include "runtime/graphics/BitmapData.h"
#include "runtime/modules/ApplicationDescriptor.h"
#include "runtime/system/NativeApplication.h"
#include "services/apis/QVGameDataAPI.h"
#include "services/extensions/ReferralExtension.h"
#include "services/tracking/TrackingManager.h"
#include "services/wrappertools/WrapperTools.h"
#include "services/wrappertools/ZEMO.h"
#include "tests/app/AppTestSupport.h"

namespace wob {
namespace {

namespace fs = std::filesystem;

// The game-data service on 127.0.0.1: records the query of every request it gets.
class GameDataServer {
public:
    GameDataServer() {
        server_.Get(R"(/api/(\w+))", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mutex_);
            // The query's fields in name order.
            std::string line = req.path;
            for (const auto& [name, value] : req.params) line += " " + name + "=" + value;
            requests_.push_back(line);
            res.set_content("{\"ok\":1}", "application/json");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~GameDataServer() {
        server_.stop();
        thread_.join();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::vector<std::string> requests() {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::vector<std::string> requests_;
};

void resetHost() {
    qvgamewrapper::QVGameWrapper::resetStatics();
    qvgamewrapper::ALSettings::reset();
    qvgamewrapper::GameConfig::reset();
    qvgamewrapper::ServiceAddresses::reset();
    services::WrapperTools::reset();
    services::ZEMO::reset();
    services::ReferralExtension::reset();
    services::QVGameDataAPI::reset();
    services::TrackingManager::reset();
    rt::ApplicationDescriptor::reset();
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

    // Starts the packaged application (or the module given) headless.
    void run(const std::string& descriptor = "", const std::string& module = "") {
        AppOptions o;
        o.headless = true;
        o.frames = 1000000;  // the test decides when the run ends
        o.storageDir = (dir / "storage").string();
        o.descriptorFile = descriptor;
        o.moduleFile = module;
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

// The share of pixels of two frames that differ by more than a small step in some channel.
double differingShare(const rt::BitmapData& a, const rt::BitmapData& b) {
    if (a.width() != b.width() || a.height() != b.height()) return 1;
    long differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            uint32_t p = a.getPixel(x, y), q = b.getPixel(x, y);
            for (int shift : {16, 8, 0})
                if (std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)) > 24) {
                    ++differing;
                    break;
                }
        }
    return double(differing) / (double(a.width()) * a.height());
}

TEST_F(HostRun, LoadingShowsForASecondThenTheGamesMainMenu) {
    // The game's main menu as the game shows it when it runs alone.
    run("", WOB_GAME_MODULE);
    for (int i = 0; i < 20; ++i) app->step();
    auto alone = frame().clone();
    app->finish();
    app.reset();
    resetHost();

    run();
    app->step();  // the host comes in on the first frame; the stage takes its colour on the next
    for (int n = 2; n <= 3; ++n) {
        app->step();
        EXPECT_GT(whitePixelsTopLeft(), 30) << "frame " << n << ": \"Loading...\" in white at the top left";
        EXPECT_EQ(frame().getPixel(600, 300), 0x000000u) << "frame " << n << ": the host's black stage";
    }
    for (int n = 4; n <= 30; ++n) app->step();
    EXPECT_GT(whitePixelsTopLeft(), 30) << "still loading on frame 30";
    ASSERT_NE(qvgamewrapper::QVGameWrapper::instance, nullptr);
    EXPECT_FALSE(qvgamewrapper::QVGameWrapper::instance->fullyInitialized());
    app->step();  // frame 31: one second has passed
    EXPECT_TRUE(qvgamewrapper::QVGameWrapper::instance->fullyInitialized());
    EXPECT_EQ(whitePixelsTopLeft(), 0) << "the loading text is gone; the game comes in beneath";

    int frames = 31;
    while (frames < 150 && differingShare(frame(), *alone) > 0.005) {
        app->step();
        ++frames;
    }
    EXPECT_LT(frames, 150) << "the game's main menu never showed";
    EXPECT_EQ(messages.str(), "");
}

TEST_F(HostRun, StartupSendsItsTwoStatisticsToTheDescriptorsGameDataService) {
    server = std::make_unique<GameDataServer>();
    run(write("try.xml", "<application><description><text lang=\"ctx\">desktop</text></description>"
                         "<services><gameData>" + server->base() + "</gameData></services></application>"));
    ASSERT_TRUE(framesUntil([&] { return server->requests().size() >= 2; }, 5000)) << messages.str();
    // No third request follows.
    for (int i = 0; i < 30; ++i) app->step();
    // Both are sent in one frame over two connections, so they may arrive in either order.
    std::vector<std::string> received = server->requests();
    std::sort(received.begin(), received.end());
    const std::string device = " device=x0000000-00000000 game_id=com.quorvane.wobbletonstables";
    EXPECT_EQ(received, (std::vector<std::string>{"/api/logStat context=desktop data=unknown" + device + " stat=36",
                                                   "/api/logStat context=desktop" + device + " stat=1"}));
    EXPECT_EQ(messages.str(), "");
}

TEST_F(HostRun, TheGameAloneSendsNothing) {
    server = std::make_unique<GameDataServer>();
    run(write("try.xml", "<application><services><gameData>" + server->base() + "</gameData></services></application>"),
        WOB_GAME_MODULE);
    framesUntil([] { return false; }, 90);
    EXPECT_EQ(server->requests(), std::vector<std::string>{});
    EXPECT_EQ(qvgamewrapper::QVGameWrapper::instance, nullptr);
}

TEST_F(HostRun, AnUnusableDescriptorIsReportedOnceAndTheHostRunsWithoutSettings) {
    const std::string broken = write("broken.xml", "<application><description>");
    run(broken);
    for (int i = 0; i < 32; ++i) app->step();
    const std::string said = messages.str();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find(broken), std::string::npos) << said;
    EXPECT_NE(said.find("not well-formed"), std::string::npos) << said;
    ASSERT_NE(qvgamewrapper::QVGameWrapper::instance, nullptr);
    EXPECT_TRUE(qvgamewrapper::QVGameWrapper::instance->fullyInitialized());
    EXPECT_EQ(qvgamewrapper::ALSettings::getSetting("ctx"), std::nullopt);
}

}  // namespace
}  // namespace wob
