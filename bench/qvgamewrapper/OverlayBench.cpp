// The notification overlay notifyDynamic from its packaged module:
//   - loading the module and showing its first menu: the document read, the menu built with
//     its pictures and texts laid out, and the first frame drawn (goal: under 15 ms);
//   - a tap on the panel that switches to the other menu, drawn (goal: under 5 ms);
//   - one frame of the packaged application at the game's main menu with the overlay up, drawn
//     in full (goal: under 3 ms).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/AppRunner.h"
#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/GameConfig.h"
#include "qvgamewrapper/QVGameWrapper.h"
#include "qvgamewrapper/ServiceAddresses.h"
#include "qvgamewrapper/assets/ActionManager.h"
#include "qvgamewrapper/assets/AssetBundle.h"
#include "qvgamewrapper/assets/AssetLibrary.h"
#include "qvgamewrapper/menu/MenuScreenManager.h"
#include "qvgamewrapper/overlays/OverlayManager.h"
#include "qvgamewrapper/overlays/OverlayVariables.h"
#include "qvgamewrapper/seams/IOverlayManager.h"
#include "runtime/core/Clock.h"
#include "runtime/core/EventLoop.h"
#include "runtime/display/Stage.h"
#include "runtime/modules/ApplicationDescriptor.h"
#include "runtime/render/Renderer.h"
#include "runtime/storage/AppFolders.h"
#include "runtime/storage/SharedObjectStore.h"
#include "runtime/system/NativeApplication.h"
#include "runtime/text/FontRegistry.h"
#include "services/apis/QVGameDataAPI.h"
#include "services/extensions/ReferralExtension.h"
#include "services/net/DeviceSharedObject.h"
#include "services/tracking/TrackingManager.h"
#include "services/wrappertools/WrapperTools.h"
#include "services/wrappertools/ZEMO.h"

namespace {

namespace fs = std::filesystem;
using qvgamewrapper::QVGameWrapper;
using qvgamewrapper::overlays::OverlayManager;

void resetOverlays() {
    OverlayManager::resetForTesting();
    qvgamewrapper::assets::AssetLibrary::resetForTesting();
    qvgamewrapper::assets::ActionManager::resetForTesting();
    qvgamewrapper::overlays::OverlayVariables::reset();
    qvgamewrapper::seams::OverlayManagerSeam::reset();
}

void resetHost() {
    QVGameWrapper::resetStatics();
    qvgamewrapper::ALSettings::reset();
    qvgamewrapper::GameConfig::reset();
    qvgamewrapper::ServiceAddresses::reset();
    services::WrapperTools::reset();
    services::ZEMO::reset();
    services::ReferralExtension::reset();
    services::QVGameDataAPI::reset();
    services::TrackingManager::reset();
    services::DeviceSharedObject::reset();
    rt::SharedObjectStore::setCurrent(nullptr);
    rt::ApplicationDescriptor::reset();
    resetOverlays();
}

// A 1024 x 600 stage on a hand-stepped loop with a renderer, and the overlay made the way the
// host makes it, its module read from the packaged folder.
struct OverlayScene {
    rt::ManualClock clock;
    rt::EventLoop loop{clock};
    std::shared_ptr<rt::Stage> stage = std::make_shared<rt::Stage>();
    std::unique_ptr<rt::Renderer> renderer;

    OverlayScene() {
        rt::EventLoop::setCurrent(&loop);
        stage->setWindowSize(1024, 600);
        stage->attachTo(loop);
        renderer = std::make_unique<rt::Renderer>(*stage);
        QVGameWrapper::ORIENTATION = "landscape";
        qvgamewrapper::GameConfig::loadVariables("notifyChannel,chan_bench|channelName,pony");
        qvgamewrapper::overlays::XMLOverlay::Environment e;
        e.stage = [this] { return stage.get(); };
        e.menus = qvgamewrapper::menu::MenuScreenManager::factory();
        OverlayManager::resetForTesting(e);
    }
    ~OverlayScene() {
        resetOverlays();
        loop.runFrame();
        stage->detach();
        rt::EventLoop::setCurrent(nullptr);
    }
    // Registers the overlay and steps frames until its module has loaded.
    bool load() {
        OverlayManager::registerOverlay("notifyDynamic");
        auto overlay = OverlayManager::overlays().back();
        for (int i = 0; i < 10 && !overlay->loaded(); ++i) frame();
        return overlay->loaded();
    }
    void frame() {
        clock.advance(1000.0 / 30);
        loop.runFrame();
        renderer->render();
    }
};

void prepareFolders() {
    rt::AppFolders::setCurrent(rt::AppFolders({WOB_PACKAGED_DIR, fs::temp_directory_path() / "wob_bench_overlay_storage",
                                               fs::temp_directory_path(), fs::temp_directory_path()}));
    qvgamewrapper::assets::AssetBundle::registerBundle();
    rt::FontRegistry::shared().embedDevice(QVGameWrapper::kEmbeddedFont);
}

void BM_LoadTheOverlayAndShowItsFirstMenu(benchmark::State& state) {
    prepareFolders();
    for (auto _ : state) {
        state.PauseTiming();
        resetHost();
        auto scene = std::make_unique<OverlayScene>();
        state.ResumeTiming();
        if (!scene->load()) {
            state.SkipWithError("the overlay's module did not load");
            break;
        }
        OverlayManager::checkOverlaysWithGameLocation("main_menu");
        scene->frame();
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    resetHost();
}
BENCHMARK(BM_LoadTheOverlayAndShowItsFirstMenu)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_SwitchMenusWithATap(benchmark::State& state) {
    prepareFolders();
    resetHost();
    OverlayScene scene;
    if (!scene.load()) {
        state.SkipWithError("the overlay's module did not load");
        return;
    }
    OverlayManager::checkOverlaysWithGameLocation("main_menu");
    scene.frame();
    for (auto _ : state) {
        // The panel's own button, away from the close button; each tap flips "101" and "102".
        scene.stage->pointerMove(774, 100);
        scene.stage->pointerDown(774, 100);
        scene.stage->pointerUp(774, 100);
        scene.frame();
    }
    resetHost();
}
BENCHMARK(BM_SwitchMenusWithATap)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The main menu stands still, so the renderer would skip an unchanged frame: each frame is
// drawn in full, the overlay and its glowing texts included.
void BM_MainMenuFrameWithTheOverlayUp(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / "wob_bench_overlay_frame";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "descriptor.xml")
        << "<application><description><text lang=\"ctx\">desktop</text><text lang=\"ovr\">notifyDynamic</text>"
           "<text lang=\"var\">notifyChannel,chan_bench|channelName,pony</text></description></application>";
    resetHost();
    rt::NativeApplication::setInstance(std::make_shared<rt::NativeApplication>());
    std::ostringstream messages;
    wob::AppOptions o;
    o.headless = true;
    o.frames = 1L << 40;  // the benchmark decides when the run ends
    o.storageDir = (dir / "storage").string();
    o.descriptorFile = (dir / "descriptor.xml").string();
    auto app = std::make_unique<wob::AppRunner>(o, messages);
    bool up = app->start();
    for (int i = 0; up && i < 400; ++i) {
        app->step();
        auto overlays = OverlayManager::overlays();
        if (!overlays.empty() && overlays[0]->showing()) break;
    }
    up = up && !OverlayManager::overlays().empty() && OverlayManager::overlays()[0]->showing();
    if (!up) state.SkipWithError("the overlay never came up at the main menu");
    for (auto _ : state) {
        if (!up) break;
        app->step();
        app->renderer().render();
    }
    app->finish();
    app.reset();
    resetHost();
    rt::NativeApplication::setInstance(nullptr);
    fs::remove_all(dir);
}
BENCHMARK(BM_MainMenuFrameWithTheOverlayUp)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
