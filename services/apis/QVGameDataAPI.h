#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace services {

// The client of the publisher's game-data service: numbered statistics, e-mail subscriptions
// and, in combo mode, the time spent in each sub-game. Every request reports the game id, the
// device id and the store context; requests are independent and never retried. The service's
// base address is the service address "gameData"; when it is empty, requests send nothing and
// fail with "no address" on a later frame.
class QVGameDataAPI {
public:
    using Handler = std::function<void(const nlohmann::json&)>;

    static constexpr int32_t STAT_APP_STARTED = 1;
    static constexpr int32_t STAT_APP_ERROR = 2;
    static constexpr int32_t STAT_MOREGAMES_OPEN = 3;
    static constexpr int32_t STAT_MOREGAMES_FOLLOW_LINK = 4;
    static constexpr int32_t STAT_ADVERT_FOLLOW = 5;
    static constexpr int32_t STAT_HANDLE_URL = 6;
    static constexpr int32_t STAT_OPEN_APP_PURCHASE_PAGE = 7;
    static constexpr int32_t STAT_GAME_PLAY = 8;
    static constexpr int32_t STAT_ADVERT_VIEW = 9;
    static constexpr int32_t STAT_COMBOGAME_LOAD = 31;
    static constexpr int32_t STAT_COMBOGAME_UNLOAD = 32;

    static constexpr const char* NOT_INITIALIZED = "GameData API not initialized";

    // Stores the four values and remembers gameId as the main game's. Sends nothing; may be
    // called again.
    static void init(const std::string& gameId, const std::string& deviceId, const std::string& context,
                     bool comboGame = false);

    // Sends "logStat" with game_id, device, context, stat and, when not empty, data. Throws
    // rt::ScriptError NOT_INITIALIZED, sending nothing, before init.
    static void logStat(int32_t stat, const std::string& data = "", Handler onSuccess = nullptr,
                        Handler onError = nullptr);
    // Sends "subscribe" with game_id, device, context, email and, when not empty, name. Throws
    // rt::ScriptError NOT_INITIALIZED, sending nothing, before init.
    static void subscribe(const std::string& email, const std::string& name = "", Handler onSuccess = nullptr,
                          Handler onError = nullptr);

    // Combo mode only: a sub-game became ready (stat 31 under the previous game id, then its
    // id is the reported one) or quits (stat 32 with its id and the whole seconds it ran, under
    // the main game's id again). The time is the event loop's.
    static void comboGameLoaded(const std::string& gameId);
    static void unloadComboGame();

    static const std::string& gameId();
    static const std::string& deviceId();
    static const std::string& context();
    static bool comboGame();

    // Back to the state before init (tests).
    static void reset();
};

}  // namespace services
