// The packaged game, headless: start-up to the main menu, a frame of the dressing screen, and the
// peak resident memory of a scripted session.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "app/AppRunner.h"
#include "bench/Repeated.h"
#include "runtime/display/Stage.h"
#include "runtime/render/Renderer.h"
#include "runtime/system/NativeApplication.h"

namespace {

namespace fs = std::filesystem;

// The main menu is up on the eleventh frame of a headless run (a quarter second after loading).
constexpr int kFramesToMainMenu = 11;
// The size the game was designed for.
constexpr int kGameWidth = 1024;
constexpr int kGameHeight = 600;

struct Session {
    std::ostringstream messages;
    std::unique_ptr<wob::AppRunner> app;

    int width, height;

    explicit Session(const fs::path& storage, int w = kGameWidth, int h = kGameHeight) : width(w), height(h) {
        rt::NativeApplication::setInstance(std::make_shared<rt::NativeApplication>());
        wob::AppOptions o;
        o.headless = true;
        o.frames = 1000000;
        o.storageDir = storage.string();
        o.moduleFile = WOB_GAME_MODULE;
        o.width = w;
        o.height = h;
        app = std::make_unique<wob::AppRunner>(o, messages);
        app->start();
    }
    ~Session() {
        app->finish();
        app->loop().runFrame();  // the stopped module is released at the end of a frame
        app.reset();
        rt::NativeApplication::setInstance(nullptr);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) app->step();
    }
    // (x, y) in the game's own 1024 x 600 coordinates; the game is stretched to fill the window.
    void click(int gx, int gy, int settle) {
        const int x = gx * width / kGameWidth, y = gy * height / kGameHeight;
        rt::Stage& stage = app->stage();
        stage.pointerMove(x, y);
        stage.pointerDown(x, y);
        stage.pointerUp(x, y);
        frames(settle);
    }
};

double peakResidentMB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

fs::path storage() {
    fs::path dir = fs::temp_directory_path() / "wob_bench_game";
    fs::create_directories(dir);
    return dir;
}

void BM_StartUpToMainMenu(benchmark::State& state) {
    const fs::path dir = storage();
    for (auto _ : state) {
        auto s = std::make_unique<Session>(dir);
        s->frames(kFramesToMainMenu);
        state.PauseTiming();  // tearing the run down is not part of start-up
        s.reset();
        state.ResumeTiming();
    }
    state.counters["peak_rss_MB"] = peakResidentMB();
}

// A frame in which nothing changed: the renderer finds that out and draws nothing.
void BM_DressingScreenUnchangedFrame(benchmark::State& state) {
    Session s(storage());
    s.frames(kFramesToMainMenu);
    s.click(512, 355, 10);
    for (auto _ : state) s.frames(1);
}

// A frame in which the doll changes: a hair button press (the next hair in turn) and the
// recomposed doll in a new frame of a window of the given size; also per output pixel.
void BM_DressingScreenFrameWithAChange(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Session s(storage(), w, h);
    s.frames(kFramesToMainMenu);
    s.click(512, 355, 10);
    const uint64_t before = s.app->renderer().framesDrawn();
    for (auto _ : state) s.click(90, 188, 1);
    // Every iteration must have drawn a frame, or the click missed and nothing was measured.
    state.counters["frames_drawn"] = benchmark::Counter(
        double(s.app->renderer().framesDrawn() - before), benchmark::Counter::kAvgIterations);
    state.counters["per_output_pixel"] = benchmark::Counter(
        double(w) * double(h), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ScriptedSessionPeakMemory(benchmark::State& state) {
    for (auto _ : state) {
        Session s(storage());
        s.frames(kFramesToMainMenu);
        s.click(512, 355, 10);
        for (int i = 0; i < 7; ++i)
            for (int y : {74, 188, 302}) {
                s.click(90, y, 2);
                s.click(934, y, 2);
            }
        s.click(824, 416, 5);   // save
        s.click(934, 530, 80);  // photo, saved, back
        s.click(66, 530, 10);   // back to the main menu
    }
    state.counters["peak_rss_MB"] = peakResidentMB();
}

}  // namespace

// First, so that the peak is the session's own and not left over from the runs before it.
BENCHMARK(BM_ScriptedSessionPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_StartUpToMainMenu)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DressingScreenUnchangedFrame)->Unit(benchmark::kMillisecond)->Apply(wob::bench::repeated);
BENCHMARK(BM_DressingScreenFrameWithAChange)
    ->Args({1024, 600})
    ->Args({1100, 600})
    ->Args({1280, 760})
    ->Args({2048, 1200})
    ->Unit(benchmark::kMillisecond)
    ->Apply(wob::bench::repeated);
BENCHMARK_MAIN();
