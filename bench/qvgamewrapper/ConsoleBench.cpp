// The desktop test console with 20,000 lines already logged: one more logged line (every
// seventh an error) and the console window's next frame, drawn headless in memory.
// Goal: under 4 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "qvgamewrapper/TestHarness.h"
#include "runtime/display/NativeWindow.h"
#include "runtime/render/InMemoryWindows.h"
#include "runtime/text/TextField.h"

namespace {

constexpr int kLoggedLines = 20000;

std::string lineNumber(int i) {
    return "Loading game: file:///games/stables/level_" + std::to_string(i % 40) + ".mod (line " +
           std::to_string(i) + ")";
}

void BM_ConsoleLogLineAndFrame(benchmark::State& state) {
    auto port = std::make_shared<rt::InMemoryWindowPort>();
    rt::NativeWindow::setPort(port);
    qvgamewrapper::TestHarness console;
    console.createConsole(std::vector<qvgamewrapper::seams::ITestHarness::Command>{
        {"Simulate Back Button", [] {}}});
    for (int i = 0; i < kLoggedLines; ++i) console.log(lineNumber(i), i % 7 == 0 ? 2 : 0);
    auto& window = *port->windows().front();
    window.render();
    int i = kLoggedLines;
    for (auto _ : state) {
        console.log(lineNumber(i), i % 7 == 0 ? 2 : 0);
        ++i;
        benchmark::DoNotOptimize(window.render().constData());
    }
    state.counters["lines"] = console.txtConsole()->numLines();
    rt::NativeWindow::setPort(nullptr);
}
BENCHMARK(BM_ConsoleLogLineAndFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
