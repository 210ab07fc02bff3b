// Parsing and initiating a game definition of 200 triggers and 100 items (goal: under 5 ms).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/EngineContext.h"
#include "engine/GameSettings.h"
#include "engine/events/ScriptHooks.h"

namespace {

std::string definition() {
    std::string d = R"(<xml><systemVariables>
      <systemVariable id="1" label="width" initialValue="1024"/>
      <systemVariable id="2" label="height" initialValue="600"/>
      <systemVariable id="3" label="name" initialValue="Bench"/>
      <systemVariable id="4" label="gameLoadedPercent" initialValue="0"/>
    </systemVariables><customVariables>)";
    // Ids 1 to 20, the same range the triggers below reach with t % 20 + 1.
    for (int i = 1; i <= 20; ++i)
        d += "<customVariable id=\"" + std::to_string(i) + "\" label=\"v" + std::to_string(i) +
             "\" initialValue=\"0\" type=\"INT\"/>";
    d += "</customVariables><style>.t { color: #ff0000; }</style><menus>";
    // Item ids run on across the menus instead of restarting: menu 1 holds 1 to 10, menu 10 holds
    // 91 to 100.
    int item = 1;
    for (int m = 1; m <= 10; ++m) {
        d += "<menu id=\"" + std::to_string(m) + "\" label=\"Menu\"" + (m == 1 ? " startup=\"true\"" : "") + ">";
        for (int k = 0; k < 10; ++k, ++item) {
            const char* kinds[] = {"bitmap", "rectangle", "image", "menuOverlay", "preloader", "movieClip"};
            // With ten items to a menu, k % 6 gives the first four kinds twice and the last two
            // once.
            std::string kind = kinds[k % 6];
            // Items of menu 1 carry menuId 10, the last menu made here; the others carry 99,
            // outside the ids 1 to 10.
            d += "<item id=\"" + std::to_string(item) + "\" type=\"" + kind +
                 "\" x=\"10\" y=\"10\" width=\"20\" height=\"10\" src=\"missing.png\" menuId=\"" +
                 std::to_string(m == 1 ? 10 : 99) + "\" instanceChildInfo=\"1,2\"/>";
        }
        d += "</menu>";
    }
    d += "</menus><triggers>";
    // The target wraps within 1 to 20: t = 19 writes to @20 and t = 20 to @1, so each of the
    // twenty is the target of ten triggers.
    for (int t = 1; t <= 200; ++t)
        d += "<trigger id=\"" + std::to_string(t) +
             "\"><event complexCode=\"event[menuChange, %1]\"/><action complexCode=\"action[setVariable, @" +
             std::to_string(t % 20 + 1) + ", " + std::to_string(t) + "]\"/></trigger>";
    d += "</triggers></xml>";
    return d;
}

void ParseAndInitiate(benchmark::State& state) {
    // Built once ahead of the loop, so putting the string together is not measured.
    const std::string text = definition();
    for (auto _ : state) {
        state.PauseTiming();  // tearing the last engine down is not part of a start
        lumora::EngineContext::reset();
        state.ResumeTiming();
        // Taken again in each pass, after the reset, so that the counters below read the hooks of
        // the current engine.
        lumora::ScriptHooks& scripts = lumora::ScriptHooks::install();
        lumora::GameSettings::parseDefinition(text);
        lumora::GameSettings::initiate(true);
        lumora::GameSettings::run();
        // Reads the element tree through the settings, so it has to come after parseDefinition.
        lumora::EngineContext::current().hooks().loadTriggers(
            lumora::GameSettings::get().xml->document_element().child("triggers"), false);
        lumora::GameSettings::initiate(false);
        benchmark::DoNotOptimize(lumora::GameSettings::get().currentMenu);
        // Overwritten in each pass, so the report shows the sizes from the last one, to be held
        // against the 200 triggers and 100 items of the definition.
        state.counters["triggers"] = static_cast<double>(scripts.context().triggersInOrder.size());
        state.counters["items"] = static_cast<double>(lumora::EngineContext::current().menuItemsInOrder.size());
    }
    lumora::EngineContext::reset();
}
BENCHMARK(ParseAndInitiate)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
