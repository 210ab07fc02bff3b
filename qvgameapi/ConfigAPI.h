#pragma once
#include "runtime/dynamic/MemberTable.h"

namespace qvgameapi {

// The wrapper's three button flags, written by the wrapper by name when it binds the game.
// Written values are read as yes/no.
class ConfigAPI : public rt::MemberTable {
public:
    ConfigAPI();

    bool showQuitButtons = false;
    bool showMoreGamesButtons = false;
    bool showLeaderboardButtons = false;
};

}  // namespace qvgameapi
