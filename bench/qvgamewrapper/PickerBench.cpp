// The combo picker from its packaged module, headless on a 1024 x 600 stage:
//   - the picker's start to its first drawn frame: the module loaded into the host's
//     definitions, placed, its tree walked (buttons bound, name field set up) and the first
//     frame drawn (goal: under 100 ms);
//   - the return from the shipped game to the picker: the game shut down and unloaded, the
//     scale mode restored, the picker back on the stage and drawn (goal: under 50 ms).
// No advert box is made (no selector on the bench), so the slot shows its own poster.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/Environment.h"
#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/AppContext.h"
#include "qvgamewrapper/GameWrapper.h"
#include "qvgamewrapper/MultiAppController.h"
#include "qvgamewrapper/QVGameWrapper.h"
#include "runtime/core/Clock.h"
#include "runtime/core/EventLoop.h"
#include "runtime/display/Stage.h"
#include "runtime/render/Renderer.h"
#include "runtime/storage/AppFolders.h"
#include "runtime/storage/SharedObjectStore.h"
#include "runtime/system/NativeApplication.h"
#include "runtime/text/FontRegistry.h"

namespace {

namespace fs = std::filesystem;
using qvgamewrapper::MultiAppController;
using qvgamewrapper::QVGameWrapper;

class BenchPicker final : public MultiAppController {
public:
    using MultiAppController::MultiAppController;
    using MultiAppController::onGameQuit;
};

// A stage on a hand-stepped loop with a renderer, and a picker controller made as start-up
// makes it, on a context that skips the splash.
struct PickerScene {
    rt::ManualClock clock;
    rt::EventLoop loop{clock};
    std::shared_ptr<rt::Stage> stage = std::make_shared<rt::Stage>();
    std::unique_ptr<rt::Renderer> renderer;
    std::shared_ptr<BenchPicker> picker;

    PickerScene() {
        rt::EventLoop::setCurrent(&loop);
        rt::NativeApplication::setInstance(std::make_shared<rt::NativeApplication>());
        stage->setScaleMode("noScale");
        stage->setWindowSize(1024, 600);
        stage->attachTo(loop);
        renderer = std::make_unique<rt::Renderer>(*stage);
        QVGameWrapper::ORIENTATION = "landscape";
        QVGameWrapper::originalScreenRect = {0, 0, 1024, 600};
        auto context = qvgamewrapper::AppContext::desktopContext();
        context->skipSplash = true;
        QVGameWrapper::ctx = context;
        picker = std::make_shared<BenchPicker>(*stage, QVGameWrapper::originalScreenRect, context);
    }
    ~PickerScene() {
        if (picker) picker->gameWrapper().shutdownGame();
        picker.reset();
        loop.runFrame();
        loop.runFrame();
        stage->detach();
        rt::NativeApplication::setInstance(nullptr);
        QVGameWrapper::resetStatics();
        rt::EventLoop::setCurrent(nullptr);
    }
    void frame() {
        clock.advance(1000.0 / 30);
        loop.runFrame();
        renderer->render();
    }
    // From start() to the walked picker, drawn.
    bool startPicker() {
        picker->start();
        clock.advance(MultiAppController::START_DELAY_MS);
        for (int i = 0; i < 10 && !picker->comboPicker(); ++i) frame();
        frame();
        return picker->comboPicker() != nullptr;
    }
    bool playGame() {
        picker->loadGame("game.mod");
        picker->hidePicker();
        for (int i = 0; i < 60 && !picker->gameWrapper().apiProxy; ++i) frame();
        return picker->gameWrapper().apiProxy != nullptr;
    }
};

void prepare() {
    static const bool once = [] {
        wob::registerCodeBundles();
        rt::FontRegistry::shared().embedDevice(QVGameWrapper::kEmbeddedFont);
        return true;
    }();
    (void)once;
    const fs::path storage = fs::temp_directory_path() / "wob_bench_picker_storage";
    fs::create_directories(storage);
    rt::AppFolders::setCurrent(
        rt::AppFolders({WOB_PACKAGED_DIR, storage, fs::temp_directory_path(), fs::temp_directory_path()}));
    rt::SharedObjectStore::setCurrent(nullptr);
    qvgamewrapper::ALSettings::reset();
}

void BM_PickerStartToFirstFrame(benchmark::State& state) {
    prepare();
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<PickerScene>();
        state.ResumeTiming();
        if (!scene->startPicker()) {
            state.SkipWithError("the picker did not load");
            break;
        }
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PickerStartToFirstFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_ReturnFromAGameToThePicker(benchmark::State& state) {
    prepare();
    PickerScene scene;
    if (!scene.startPicker()) {
        state.SkipWithError("the picker did not load");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        if (!scene.playGame()) {
            state.SkipWithError("the game did not bind");
            break;
        }
        state.ResumeTiming();
        scene.picker->onGameQuit();
        scene.frame();
    }
}
BENCHMARK(BM_ReturnFromAGameToThePicker)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
BENCHMARK_MAIN();
