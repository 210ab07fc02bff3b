// The packaged game, headless: start-up to the main menu, an unchanged frame of the dressing
// screen, and the peak resident memory of a scripted session. (A changed frame at each window
// size is bench_dressing_screen.)
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "bench/Repeated.h"
#include "bench/game/GameSession.h"

namespace {

using namespace wob::bench;

double peakResidentMB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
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
    toDressingScreen(s);
    for (auto _ : state) s.frames(1);
}

void BM_ScriptedSessionPeakMemory(benchmark::State& state) {
    for (auto _ : state) {
        Session s(storage());
        toDressingScreen(s);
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
BENCHMARK_MAIN();
