// A log field that only grows, as the host's test console keeps it: one line appended to a field
// that already holds 1,000 or 20,000 lines, the newest line brought into view. The cost of a line
// should not depend on how many came before it.
#include <benchmark/benchmark.h>

#include <string>

#include "runtime/text/TextField.h"

namespace {

rt::TextFormat logFormat() {
    rt::TextFormat f;
    f.font = "Arial";
    f.size = 10;
    f.color = 0x000000;
    return f;
}

std::string logLine(int i) {
    return "\n[" + std::to_string(i) + "] tracking event sent: category=menu action=click label=item" +
           std::to_string(i % 37);
}

void appendLineToLog(benchmark::State& state) {
    rt::TextField field;
    field.setDefaultTextFormat(logFormat());
    field.setMultiline(true);
    field.setWidth(570);
    field.setHeight(570);
    const int lines = static_cast<int>(state.range(0));
    std::string text = "Test console";
    for (int i = 0; i < lines; ++i) text += logLine(i);
    field.setText(text);
    field.setScrollV(field.maxScrollV());
    int next = lines;
    for (auto _ : state) {
        field.appendText(logLine(next++));
        field.setScrollV(field.maxScrollV());
    }
    state.counters["lines"] = next;
}
BENCHMARK(appendLineToLog)->Arg(1000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// The same log laid out whole again, as a change of the field's width does.
void layOutWholeLog(benchmark::State& state) {
    rt::TextField field;
    field.setDefaultTextFormat(logFormat());
    field.setMultiline(true);
    field.setHeight(570);
    std::string text = "Test console";
    for (int i = 0; i < 20000; ++i) text += logLine(i);
    field.setText(text);
    double width = 570;
    for (auto _ : state) {
        field.setWidth(width = width == 570 ? 571 : 570);
        benchmark::DoNotOptimize(field.numLines());
    }
}
BENCHMARK(layOutWholeLog)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
