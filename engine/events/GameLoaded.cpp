/*
 * Describes an event that keeps the inherited null triggering thing, so it matches only when
 * raised without one.
 */
#include "engine/events/GameLoaded.h"

namespace lumora {

GameLoaded::GameLoaded() {
    builderLabel = "Game Finished Loading";
    newBuilderEnglishCode = "The game has finished loading/downloading";
    complexFunctionPre = "event[gameLoaded";
}

}  // namespace lumora
