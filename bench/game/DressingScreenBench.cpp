// The packaged game's dressing screen, headless, with a change in every frame (a hair button
// press: the next hair in turn, and the recomposed doll in a new frame) in windows of four sizes,
// per frame and per output pixel. The sizes' runs take turns, so that their costs per output
// pixel are compared under the same load.
#include <benchmark/benchmark.h>

#include "bench/Repeated.h"
#include "bench/game/GameSession.h"
#include "runtime/render/Renderer.h"

namespace {

using namespace wob::bench;

void BM_DressingScreenFrameWithAChange(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Session s(storage(), w, h);
    toDressingScreen(s);
    const uint64_t before = s.app->renderer().framesDrawn();
    for (auto _ : state) s.click(90, 188, 1);
    // Every iteration must have drawn a frame, or the click missed and nothing was measured.
    state.counters["frames_drawn"] = benchmark::Counter(
        double(s.app->renderer().framesDrawn() - before), benchmark::Counter::kAvgIterations);
    state.counters["per_output_pixel"] = benchmark::Counter(
        double(w) * double(h), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_DressingScreenFrameWithAChange)
    ->Args({1024, 600})
    ->Args({1100, 600})
    ->Args({1280, 760})
    ->Args({2048, 1200})
    ->Unit(benchmark::kMillisecond)
    ->Apply(wob::bench::repeated);

int main(int argc, char** argv) { return runInterleaved(argc, argv); }
