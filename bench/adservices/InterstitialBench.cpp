// One interstitial request through every gate of the own interstitial manager with the longest
// chain it runs synchronously: twenty adapters that all fail inside their showAd, server weight
// lists of twenty names by 100 copies each, so the request and its five backups each draw from
// 2000 names (goal: under 1 ms per request).
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "adservices/AdNetworkBase.h"
#include "adservices/InterstitialAdManager.h"
#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/AppContext.h"
#include "qvgamewrapper/AppController.h"
#include "qvgamewrapper/GameWrapper.h"
#include "qvgamewrapper/QVGameWrapper.h"
#include "qvgamewrapper/ServiceAddresses.h"
#include "runtime/core/Clock.h"
#include "runtime/core/EventLoop.h"
#include "runtime/core/Random.h"
#include "runtime/display/Stage.h"
#include "runtime/dynamic/DynamicObject.h"
#include "runtime/net/HttpClient.h"
#include "runtime/storage/AppFolders.h"
#include "runtime/system/NativeApplication.h"
#include "runtime/system/RatingPrompt.h"
#include "runtime/system/SystemPorts.h"
#include "services/gameservices/IGameServicesAPI.h"
#include "services/net/DeviceSharedObject.h"
#include "services/tracking/TrackingManager.h"

namespace {

using qvgamewrapper::QVGameWrapper;

// With 100 copies of each name, the server's list holds 20 * 100 = 2000 names, the size checked
// before timing starts. Changing this number means changing that check too.
constexpr int kAdapters = 20;
const char* const kApplicationId = "com.quorvane.wobbletonstables";

// Gives the same name for the same index, so the adapters registered in the benchmark match the
// names in the server's reply: 0 gives "net0", 19 gives "net19".
std::string name(int i) { return "net" + std::to_string(i); }

// An adapter whose network never has an ad: it backs up from inside its own showAd.
class FailingAd final : public adservices::AdNetworkBase {
public:
    explicit FailingAd(std::string networkName) : AdNetworkBase(std::move(networkName)) { joinInterstitialManager(); }
    // The backup call is made before this method returns, so a whole chain of failures nests on
    // the stack inside the one showAd the benchmark times. It goes through the static manager
    // pointer without a check, so that pointer must be set before a request is made.
    void showAd(const std::string& location) override {
        ++shows;
        AdNetworkBase::showAd(location);
        QVGameWrapper::interstitialAdManager->showBackupAd();
    }
    // Shared by all the adapters, so it counts the shows of a whole chain whichever networks were
    // drawn.
    static inline long shows = 0;
};

// Game services that let every ad through.
class OpenServices final : public services::IGameServicesAPI {
public:
    void initialize() override {}
    std::string getName() override { return "Game Service Manager"; }
    void openOverlay() override {}
    void displayScoreboard(const std::string&) override {}
    void hideScoreboard() override {}
    void submitScore(const std::string&, double, const std::string&) override {}
    void displayAchievements() override {}
    void grantAchievement(const std::string&) override {}
    bool hasAchievement(const std::string&) override { return false; }
    void receiveGameState(const std::string&) override {}
    bool disableAds() override { return false; }
};

// A rating prompt whose conditions never come true: the rating gate is asked and goes on.
class QuietPrompt final : public rt::RatingPrompt {
public:
    // Support and creation both succeed, which leaves conditionsMet as the one answer here that
    // says no.
    bool supported() const override { return true; }
    bool create(const rt::RatingPromptSettings&) override { return true; }
    void incrementEvent() override {}
    bool conditionsMet() const override { return false; }
};

// Builds the JSON the local server replies with. The package and default lists are the same text,
// and the comma is put before every entry but the first, so the array has no stray separator.
std::string weights() {
    std::string list;
    for (int i = 0; i < kAdapters; ++i) list += (i ? "," : "") + ("{\"network\":\"" + name(i) + "\",\"weight\":100}");
    return "{\"network\":\"" + name(0) + "\",\"packageNetworkWeights\":[" + list + "],\"defaultNetworkWeights\":[" +
           list + "]}";
}

// Sets up the host's statics, a local weights server and the adapters, then times only the
// manager's showAd. A failed check skips the timing but still falls through to the teardown,
// because the server thread has to be joined and the statics cleared before the locals they refer
// to go away.
void BM_RequestThroughEveryGateWithTheLongestBackupChain(benchmark::State& state) {
    rt::ManualClock clock;
    rt::EventLoop loop(clock);
    rt::EventLoop::setCurrent(&loop);
    rt::HttpClient client(loop);
    rt::HttpClient::setCurrent(&client);
    const std::filesystem::path storage = std::filesystem::temp_directory_path() / "wob-bench-interstitial";
    const rt::AppFolders savedFolders = rt::AppFolders::current();
    rt::AppFolders::setCurrent(savedFolders.withStorage(storage));

    httplib::Server server;
    const std::string reply = weights();
    // The handler reads the reply by reference on the server's thread, so the string must live
    // until that thread is joined.
    server.Get("/api/network", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(reply, "application/json");
    });
    // Binding comes before listening so that the port is known here; it goes into the service
    // address below.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();

    QVGameWrapper::resetStatics();
    qvgamewrapper::ALSettings::loadXML(std::string("<application><id>") + kApplicationId +
                                       "</id><description><text lang=\"ask\">0</text></description></application>");
    qvgamewrapper::ServiceAddresses::load("<application><services><gameData>http://127.0.0.1:" + std::to_string(port) +
                                          "</gameData></services></application>");
    QVGameWrapper::ctx = qvgamewrapper::AppContext::googlePlayContext();
    QVGameWrapper::ORIENTATION = "landscape";

    // Every gate is asked: the skip count, the game services, the rating prompt, the e-mail
    // opt-in and the device flag, and each lets the request through.
    auto app = std::make_shared<rt::NativeApplication>();
    rt::NativeApplication::setInstance(app);
    auto stage = std::make_shared<rt::Stage>();
    stage->attachTo(loop);
    auto controller =
        std::make_shared<qvgamewrapper::AppController>(*stage, rt::Rectangle{0, 0, 1024, 600}, QVGameWrapper::ctx);
    controller->gameWrapper().gameServicesAPI = std::make_shared<OpenServices>();
    QVGameWrapper::appController = controller;
    auto hostRoot = std::make_shared<QVGameWrapper>();
    hostRoot->useRateBox = true;
    rt::SystemPorts::setRatingPrompt(std::make_shared<QuietPrompt>());
    services::DeviceSharedObject::prefetch("bench-device", kApplicationId, "desktop");
    // The key comes out as "air.com.quorvane.wobbletonstables_disableAds", and the value is the
    // text "false", not a boolean.
    services::DeviceSharedObject::instance()->data()->set(std::string("air.") + kApplicationId + "_disableAds",
                                                          rt::Value("false"));

    auto manager = std::make_shared<adservices::InterstitialAdManager>(std::make_shared<rt::DefaultRandom>(7));
    QVGameWrapper::interstitialAdManager = manager;
    for (int i = 0; i < kAdapters; ++i) adservices::AdNetworkBase::create<FailingAd>(name(i));
    // The reply arrives through the loop, so frames are run until the weights are in, at most
    // 20000 of them. The yield gives the server's thread a chance to answer.
    for (int i = 0; i < 20000 && !manager->weightsReady(); ++i) {
        loop.runFrame();
        std::this_thread::yield();
    }
    if (!manager->weightsReady() || manager->privateWeights().size() != 2000u) {
        state.SkipWithError("the weights reply was not read");
    } else {
        // The library may call this function several times while it settles on an iteration count,
        // and the counter is static, so each call starts it from zero.
        FailingAd::shows = 0;
        for (auto _ : state) {
            manager->showAd("level_end");
            benchmark::DoNotOptimize(manager->failedNetworks.data());
        }
        // The total is divided by the iterations: 1000 requests with 6000 shows report 6.
        state.counters["shows"] = benchmark::Counter(static_cast<double>(FailingAd::shows), benchmark::Counter::kAvgIterations);
        // Six is the first pick plus its five backups. The list is read once, after the last
        // request, so this check covers that request and the average above covers the rest.
        if (manager->failedNetworks.size() != 6u) state.SkipWithError("the request did not run the whole chain");
    }

    // The statics let go of their objects first, then the local references are dropped.
    QVGameWrapper::resetStatics();
    controller.reset();
    hostRoot.reset();
    stage->detach();
    services::DeviceSharedObject::reset();
    services::TrackingManager::reset();
    rt::SystemPorts::reset();
    rt::NativeApplication::setInstance(nullptr);
    qvgamewrapper::ALSettings::reset();
    qvgamewrapper::ServiceAddresses::reset();
    rt::HttpClient::setCurrent(nullptr);
    // Stopping makes the listening call return; without it the join would wait forever.
    server.stop();
    serving.join();
    // The saved folders come back before the temporary one is deleted. The error code keeps a
    // failed removal from throwing.
    rt::AppFolders::setCurrent(savedFolders);
    std::error_code ec;
    std::filesystem::remove_all(storage, ec);
    rt::EventLoop::setCurrent(nullptr);
}
// CPU time is taken for the whole process, so work on the server's thread would count as well. In
// microseconds, the goal of 1 ms reads as 1000.
BENCHMARK(BM_RequestThroughEveryGateWithTheLongestBackupChain)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
