#pragma once
#include <memory>
#include <string>

#include "runtime/events/Event.h"

namespace qvgameapi {

// The event a game hears from its wrapper. It carries only its type; it neither propagates
// through the display tree nor can be cancelled.
class QVGameEvent : public rt::Event {
public:
    static constexpr const char* CONTAINER_READY = "qvwContainerReady";
    static constexpr const char* GAME_PAUSING = "qvwGamePausing";
    static constexpr const char* GAME_RESUMED = "qvwGameResumed";
    static constexpr const char* GAME_QUITTING = "qvwGameQuitting";
    static constexpr const char* MORE_GAMES_SHOWING = "qvwMoreGamesShowing";
    static constexpr const char* MORE_GAMES_DISMISSED = "qvwMoreGamesDismissed";
    static constexpr const char* SETTING_PLATFORM = "qvwSetPlatform";
    static constexpr const char* USER_PRESSED_BACK_BUTTON = "qvUserPressedBackButton";
    static constexpr const char* PROFILE_CHANGED = "qvProfileChanged";
    static constexpr const char* SCORE_SUBMIT_SUCCESS = "qvScoreSubmitSuccess";
    static constexpr const char* SCORE_SUBMIT_FAILED = "qvScoreSubmitFailed";

    explicit QVGameEvent(std::string type, bool bubbles = false, bool cancelable = false)
        : rt::Event(std::move(type), bubbles, cancelable) {}

    // A new event of the same type and flags, not yet sent.
    std::unique_ptr<QVGameEvent> clone() const;
    // [QVGameEvent type="..." bubbles=false cancelable=false eventPhase=0]
    std::string toString() const;
};

}  // namespace qvgameapi
