/*
 * Turns three build macros into one Settings value; the guards let a build define each of them
 * separately from the others.
 */
#include "engine/GameStatsClient.h"

#ifndef WOB_STATS_PUBLIC_KEY
#define WOB_STATS_PUBLIC_KEY ""
#endif
#ifndef WOB_STATS_PRIVATE_KEY
#define WOB_STATS_PRIVATE_KEY ""
#endif
#ifndef WOB_STATS_BASE_ADDRESS
#define WOB_STATS_BASE_ADDRESS ""
#endif

namespace lumora {

GameStatsClient::Settings GameStatsClient::buildSettings() {
    return {WOB_STATS_PUBLIC_KEY, WOB_STATS_PRIVATE_KEY, WOB_STATS_BASE_ADDRESS};
}

}  // namespace lumora
