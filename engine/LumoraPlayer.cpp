/*
 * Runs the second start-up phase inside the constructor, in a fixed order.
 */
#include "engine/LumoraPlayer.h"

#include "engine/EmbedGameFiles.h"
#include "engine/EngineContext.h"
#include "engine/GameSettings.h"

namespace lumora {

LumoraPlayer::LumoraPlayer(const ModuleEnvironment& module) {
    EngineContext& ctx = EngineContext::current();
    // Set first, so reference() already answers during the steps below.
    ctx.lumoraPlayer = this;
    EmbedGameFiles files(module);
    // Needs the files in place, because it starts the marked re-loads.
    GameSettings::initiate(false);
    GameSettings::run();
    ctx.hooks().setFirstTry(false);
}

LumoraPlayer* LumoraPlayer::reference() { return EngineContext::current().lumoraPlayer; }

}  // namespace lumora
