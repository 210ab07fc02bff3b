#pragma once
// Benchmarks whose figures end up in bench/run's closing table run several times; the table reads
// the median of the runs, which a busy moment of a shared machine does not move.
#include <benchmark/benchmark.h>

#include <vector>

namespace wob::bench {

inline constexpr int kRepetitions = 5;

// For Apply(): repeats the benchmark and shows only the mean, median and spread on the console
// (the JSON output keeps every run).
inline void repeated(benchmark::internal::Benchmark* b) { b->Repetitions(kRepetitions)->DisplayAggregatesOnly(true); }

// A benchmark binary's main whose benchmarks' runs take turns in random order, so that a busy
// spell of a shared machine weighs on the figures compared with each other alike. A later
// argument (--benchmark_enable_random_interleaving=false) turns it off.
inline int runInterleaved(int argc, char** argv) {
    static char interleaved[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> args(argv, argv + argc);
    args.insert(args.begin() + 1, interleaved);
    args.push_back(nullptr);
    int count = argc + 1;
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace wob::bench
