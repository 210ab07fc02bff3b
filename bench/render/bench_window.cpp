// One frame of a desktop window on SDL's dummy video driver with a dressing-screen-sized stage
// that does not change: input, the renderer's check for changes and the window's present. The
// idle frame is what a window costs while nothing moves; the exposed frame is the same window
// asked by the window system to show its picture again at every frame, which is what every
// frame cost before windows skipped unchanged frames.
//
// The further-window frames are a console window beside the main one while the game's tree
// changes at every frame: the window's share of a frame while its own stage holds still, and
// while its stage changes at every frame too (what it cost when any tree's change redrew it).
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <memory>

#include "bench/Repeated.h"
#include "runtime/backends/sdl/SdlBackend.h"
#include "runtime/core/Clock.h"
#include "runtime/core/EventLoop.h"
#include "runtime/backends/sdl/SdlNativeWindow.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/NativeWindow.h"
#include "runtime/display/Stage.h"
#include "runtime/graphics/BitmapData.h"
#include "runtime/render/Renderer.h"
#include "runtime/system/NativeApplication.h"

namespace {

constexpr int kW = 1024, kH = 600, kLayers = 6;

std::shared_ptr<rt::BitmapData> layer(int index) {
    auto data = rt::BitmapData::create(kW, kH, true, 0);
    uint32_t* p = data->data();
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            int band = (x + index * 97) % 512;
            uint32_t a = band < 256 ? 0 : band < 500 ? 255 : 128;
            p[size_t(y) * data->stride() + x] = (a << 24) | (uint32_t(x * 31 + y * 17 + index) & 0xFFFFFF);
        }
    return data;
}

void windowFrame(benchmark::State& state, bool exposedEveryFrame) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    rt::NativeApplication::setInstance(std::make_shared<rt::NativeApplication>());
    rt::ManualClock clock;
    rt::EventLoop loop(clock);
    auto stage = std::make_shared<rt::Stage>();
    stage->setWindowSize(kW, kH);
    stage->addChild(std::make_shared<rt::Bitmap>(rt::BitmapData::create(kW, kH, false, 0xFF406080)));
    for (int i = 0; i < kLayers; ++i) stage->addChild(std::make_shared<rt::Bitmap>(layer(i)));
    rt::Renderer renderer(*stage);
    rt::SdlBackend backend;
    std::string error;
    if (!backend.init(kW, kH, "bench", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    renderer.renderIfChanged();
    backend.present(renderer.frame());
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    const uint64_t shownBefore = backend.presentedFrames();
    for (auto _ : state) {
        backend.pollInput(*stage, loop);
        if (exposedEveryFrame) backend.handleEvent(exposed, *stage, loop);
        renderer.renderIfChanged();
        backend.present(renderer.frame());
    }
    state.counters["presents_per_frame"] =
        double(backend.presentedFrames() - shownBefore) / double(std::max<int64_t>(1, state.iterations()));
    backend.shutdown();
    rt::NativeApplication::setInstance(nullptr);
}

constexpr int kConsoleW = 480, kConsoleH = 360;

void furtherWindowFrame(benchmark::State& state, bool consoleChangesEveryFrame) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    rt::NativeApplication::setInstance(std::make_shared<rt::NativeApplication>());
    auto game = std::make_shared<rt::Stage>();
    game->setWindowSize(kW, kH);
    auto runner = std::make_shared<rt::Bitmap>(layer(0));
    game->addChild(runner);
    rt::SdlBackend backend;
    std::string error;
    if (!backend.init(kW, kH, "bench", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    rt::NativeWindowInitOptions options;
    options.width = kConsoleW;
    options.height = kConsoleH;
    auto console = std::dynamic_pointer_cast<rt::SdlNativeWindow>(backend.nativeWindows()->open(options));
    if (!console) {
        state.SkipWithError("the further window did not open");
        return;
    }
    console->stage().addChild(
        std::make_shared<rt::Bitmap>(rt::BitmapData::create(kConsoleW, kConsoleH, false, 0xFF202020)));
    auto line = std::make_shared<rt::Bitmap>(rt::BitmapData::create(kConsoleW, 16, true, 0xC0FFFFFF));
    console->stage().addChild(line);
    // The main window's frame stays the same: only the console window's share is measured.
    auto mainFrame = rt::BitmapData::create(kW, kH, false, 0xFF000000);
    backend.present(*mainFrame);
    const uint64_t shownBefore = console->presentedFrames();
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        runner->setX(frame & 1);
        if (consoleChangesEveryFrame) line->setY(frame & 1);
        backend.present(*mainFrame);
    }
    state.counters["presents_per_frame"] =
        double(console->presentedFrames() - shownBefore) / double(std::max<int64_t>(1, state.iterations()));
    backend.shutdown();
    rt::NativeApplication::setInstance(nullptr);
}

void BM_IdleWindowFrame(benchmark::State& state) { windowFrame(state, false); }
void BM_IdleWindowFrameExposedEveryFrame(benchmark::State& state) { windowFrame(state, true); }

void BM_IdleFurtherWindowWhileTheGameAnimates(benchmark::State& state) { furtherWindowFrame(state, false); }
void BM_FurtherWindowChangingEveryFrame(benchmark::State& state) { furtherWindowFrame(state, true); }

BENCHMARK(BM_IdleWindowFrame)->Unit(benchmark::kMicrosecond)->Apply(wob::bench::repeated);
BENCHMARK(BM_IdleWindowFrameExposedEveryFrame)->Unit(benchmark::kMicrosecond)->Apply(wob::bench::repeated);
BENCHMARK(BM_IdleFurtherWindowWhileTheGameAnimates)->Unit(benchmark::kMicrosecond)->Apply(wob::bench::repeated);
BENCHMARK(BM_FurtherWindowChangingEveryFrame)->Unit(benchmark::kMicrosecond)->Apply(wob::bench::repeated);

}  // namespace

BENCHMARK_MAIN();
