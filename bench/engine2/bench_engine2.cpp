/*
 * Measures two costs of the script engine apart from a full game start: handing one event to a
 * large set of triggers, and turning code strings into action nodes. Both benchmarks first build
 * an engine with a small in-memory document, then time only the work in question and report it as
 * a rate. The engine context is shared global state, so each benchmark replaces it before use and
 * resets it at the end.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/EngineContext.h"
#include "engine/GameDocument.h"
#include "engine/complexcodes/Action.h"
#include "engine/events/Events.h"
#include "engine/events/ScriptHooks.h"
#include "engine/events/Triggers.h"
#include "engine/variables/CustomVariable.h"
#include "engine/variables/CustomVariables.h"
#include "engine/variables/Variables.h"

namespace {

using namespace lumora;

// The order matters: the reset comes first so that the hooks, registries and settings touched
// afterwards belong to the new context, and the document must exist before parseInto can fill it.
void freshEngine(const std::string& definition) {
    EngineContext::reset();
    ScriptHooks::install();
    EngineContext::current().hooks().fillRegistries();
    auto& settings = EngineContext::current().settings;
    settings.xml = std::make_shared<pugi::xml_document>();
    GameDocument::parseInto(*settings.xml, definition);
}

// One raise of "SYSTEMVARIABLECHANGE" against 500 triggers, 50 of which listen to the variable
// raised; each matching trigger tests one condition and runs one action.
void BM_DispatchTo500Triggers(benchmark::State& state) {
    std::string triggers;
    for (int i = 0; i < 500; ++i) {
        // Multiples of ten get variable 1, the others i + 2, which is never 1: i = 10 gives 1, i =
        // 11 gives 13. That makes the 50 listeners among 500.
        int variable = i % 10 == 0 ? 1 : 2 + i;
        triggers += "<trigger id=\"" + std::to_string(i) + "\"><event complexCode=\"event[systemVariableChange, @" +
                    std::to_string(variable) + "]\"/><condition complexCode=\"condition[textComparison, a, a]\"/>" +
                    "<action complexCode=\"action[doNothig]\"/></trigger>";
    }
    freshEngine("<game><triggers>" + triggers + "</triggers></game>");
    Triggers all;
    // Looked up before the loop, so that only runEvent is timed.
    VariableBase* raised = CustomVariables::getCustomVariable(1);
    for (auto _ : state) Events::runEvent("SYSTEMVARIABLECHANGE", raised);
    state.counters["events/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    EngineContext::reset();
}
BENCHMARK(BM_DispatchTo500Triggers);

// Decoding 2000 complex codes with nested values, references and literals.
void BM_Decode2000Codes(benchmark::State& state) {
    // These strings go to the nodes directly and not through the XML parser, so the &gt; entity
    // arrives as written.
    const std::string codes[] = {
        "action[setVariable, @1, value[realMath, @1, +, 1]]",
        "condition[numberCompare, @2, &gt;=, value[convertIntToReal, #11]]",
        "action[ifThenElse, condition[not, condition[is, @3]], action[runTrigger, $4], action[doNothig]]",
        "action[saveTempArrayString, names, 3, value[concatString, first, second]]",
    };
    for (auto _ : state) {
        state.PauseTiming();
        // A new engine for each pass, built while the clock is stopped, so the setup does not
        // lower codes/s.
        freshEngine("<game/>");
        state.ResumeTiming();
        for (int i = 0; i < 2000; ++i) {
            // The empty xml_node leaves the string as the only source; i % 4 uses each code 500
            // times per pass.
            auto* node = Variables::make<Action>(pugi::xml_node(), codes[i % 4]);
            node->setup();
        }
    }
    state.counters["codes/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 2000, benchmark::Counter::kIsRate);
    EngineContext::reset();
}
BENCHMARK(BM_Decode2000Codes);

}  // namespace

BENCHMARK_MAIN();
