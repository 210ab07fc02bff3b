#include "engine/module/GameBundle.h"

#include "engine/EngineContext.h"
#include "engine/Game.h"
#include "engine/LumoraPlayer.h"
#include "engine/events/ScriptHooks.h"
#include "engine/functions/ScriptEnvironment.h"
#include "engine/module/ScopeEnvironment.h"
#include "qvgameapi/QVGameAPIClass.h"
#include "runtime/core/EventLoop.h"
#include "runtime/core/Trace.h"
#include "runtime/dynamic/ClassObject.h"
#include "runtime/modules/ApplicationDomain.h"
#include "runtime/modules/CodeBundleRegistry.h"
#include "runtime/modules/ModuleScope.h"

namespace lumora {
namespace {

// Hands a fresh engine what the run provides: its reports (decoding, refused trigger runs,
// failed saves) go to the debug output, and its random draws come from the run's source.
void connectToRun(EngineContext& engine) {
    engine.settings.trackErrorExternalFunction = [](const std::string& text) { rt::Trace::debug(text); };
    if (rt::EventLoop* loop = rt::EventLoop::current())
        // The loop outlives every engine it runs, so the engine only borrows its source.
        ScriptEnvironment::setRandom(std::shared_ptr<rt::RandomSource>(std::shared_ptr<void>(), &loop->random()));
}

void install(rt::ModuleScope& scope) {
    auto environment = std::make_shared<ScopeEnvironment>(scope);
    auto engine = std::make_shared<EngineContext*>(nullptr);  // the engine this load started
    scope.domain()->define(
        std::make_shared<rt::ClassObject>(GameBundle::kRootClass, [environment, engine](const rt::ValueList&) {
            EngineContext::reset();
            *engine = &EngineContext::current();
            ScriptHooks::install();
            connectToRun(**engine);
            return rt::Instance{nullptr, Game::create(environment)};
        }));
    scope.domain()->define(
        std::make_shared<rt::ClassObject>(LumoraPlayer::kClassName, [environment](const rt::ValueList&) {
            return rt::Instance{nullptr, std::make_shared<LumoraPlayer>(*environment)};
        }));
    // The class a host binds to by its full name, over this load's own API state.
    qvgameapi::registerQVGameAPIClass(scope);
    scope.onStop([engine] {
        // Only this load's engine ends, not one a later load started. The stop may come from
        // inside the game's own code, so its objects stay until the frame's work is done.
        if (!*engine || EngineContext::peek() != *engine) return;
        std::shared_ptr<EngineContext> old = EngineContext::detach();
        rt::ModuleScope::releaseLater(old);
    });
}

}  // namespace

void GameBundle::registerBundle() { rt::CodeBundleRegistry::add(kBundleName, install); }

}  // namespace lumora
