#pragma once
#include "engine/events/EventFunctionBase.h"

namespace lumora {

// "gameLoaded": the end of loading, with no triggering thing.
class GameLoaded : public EventFunctionBase {
public:
    GameLoaded();
    std::string findEventName() override { return "GAMELOADED"; }
};

}  // namespace lumora
