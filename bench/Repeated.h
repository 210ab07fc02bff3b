#pragma once
// Benchmarks whose figures end up in bench/run's closing table run several times in a row; the
// table reads the median of the runs, which a busy moment of a shared machine does not move.
#include <benchmark/benchmark.h>

namespace wob::bench {

inline constexpr int kRepetitions = 5;

// For Apply(): repeats the benchmark and shows only the mean, median and spread on the console
// (the JSON output keeps every run).
inline void repeated(benchmark::internal::Benchmark* b) { b->Repetitions(kRepetitions)->DisplayAggregatesOnly(true); }

}  // namespace wob::bench
