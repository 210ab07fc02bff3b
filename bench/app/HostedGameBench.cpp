// The packaged application, headless, from the start of the run to the first frame of the bound
// game's main menu: the host's start-up, its one-second wait and the three-second splash (both
// passing as frames on the manual clock), the game's load, binding and preloader.
// Goal: under 200 ms of CPU (bench_process measures the same path from process start).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "app/AppRunner.h"
#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/GameConfig.h"
#include "qvgamewrapper/QVGameWrapper.h"
#include "qvgamewrapper/ServiceAddresses.h"
#include "qvgamewrapper/seams/IOverlayManager.h"
#include "runtime/modules/ApplicationDescriptor.h"
#include "runtime/system/NativeApplication.h"
#include "services/apis/QVGameDataAPI.h"
#include "services/extensions/ReferralExtension.h"
#include "services/tracking/TrackingManager.h"
#include "services/wrappertools/WrapperTools.h"
#include "services/wrappertools/ZEMO.h"

namespace {

namespace fs = std::filesystem;

// The game reports its main menu to the host, whose game-state fan-out reaches the overlays.
class MainMenuWatch final : public qvgamewrapper::seams::IOverlayManager {
public:
    void checkOverlaysWithGameLocation(const std::string& location) override {
        if (location == "main_menu") reached = true;
    }
    void onActivate() override {}
    bool reached = false;
};

void resetHost() {
    qvgamewrapper::QVGameWrapper::resetStatics();
    qvgamewrapper::ALSettings::reset();
    qvgamewrapper::GameConfig::reset();
    qvgamewrapper::ServiceAddresses::reset();
    qvgamewrapper::seams::OverlayManagerSeam::reset();
    services::WrapperTools::reset();
    services::ZEMO::reset();
    services::ReferralExtension::reset();
    services::QVGameDataAPI::reset();
    services::TrackingManager::reset();
    rt::ApplicationDescriptor::reset();
}

void BM_RunToTheBoundGamesMainMenu(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / "wob_bench_hosted_game";
    long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(dir);
        resetHost();
        rt::NativeApplication::setInstance(std::make_shared<rt::NativeApplication>());
        auto watch = std::make_shared<MainMenuWatch>();
        qvgamewrapper::seams::OverlayManagerSeam::install(watch);
        std::ostringstream messages;
        wob::AppOptions o;
        o.headless = true;
        o.frames = 1000;
        o.storageDir = dir.string();
        state.ResumeTiming();

        auto app = std::make_unique<wob::AppRunner>(o, messages);
        if (!app->start()) {
            state.SkipWithError("the application did not start");
            break;
        }
        // The frame on which the game reports its main menu is drawn in the same step.
        while (!watch->reached && app->step()) {
        }
        frames = static_cast<long>(app->loop().frameCount());

        state.PauseTiming();
        if (!watch->reached) state.SkipWithError("the main menu never came");
        app->finish();
        app.reset();
        resetHost();
        rt::NativeApplication::setInstance(nullptr);
        state.ResumeTiming();
    }
    state.counters["frames"] = static_cast<double>(frames);
    fs::remove_all(dir);
}
BENCHMARK(BM_RunToTheBoundGamesMainMenu)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
