#pragma once
#include <string>

namespace services {

// What the wrapper asks of a game service (leaderboards, achievements, rewards). Ids are the
// game's own names for leaderboards and achievements; a provider that needs the service's ids
// maps them itself.
class IGameServicesAPI {
public:
    virtual ~IGameServicesAPI() = default;

    // Brings the provider's service up.
    virtual void initialize() = 0;
    virtual std::string getName() = 0;
    // Opens the service's own overlay.
    virtual void openOverlay() = 0;
    virtual void displayScoreboard(const std::string& scoreboardId) = 0;
    virtual void hideScoreboard() = 0;
    virtual void submitScore(const std::string& scoreboardId, double score, const std::string& extra = "") = 0;
    virtual void displayAchievements() = 0;
    virtual void grantAchievement(const std::string& achievementId) = 0;
    virtual bool hasAchievement(const std::string& achievementId) = 0;
    // A game-state name: "main_menu", "level_select", "playing", "level_end", "game_end",
    // "more_games".
    virtual void receiveGameState(const std::string& gameState) = 0;
    // Whether the provider asks that the next interstitial be skipped.
    virtual bool disableAds() = 0;
};

}  // namespace services
