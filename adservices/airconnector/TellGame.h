#pragma once
#include <string>

namespace adservices::airconnector {

// Sends one outcome message to the game through the app controller's game host; dropped while
// no game is bound.
void tellGame(const std::string& message);

}  // namespace adservices::airconnector
