#pragma once
#include <memory>
#include <string>
#include <vector>

#include "services/gameservices/IGameServicesAPI.h"

namespace services {

// The one game-services object of the application: passes every call on to each registered
// provider, in registration order, one after the other.
//   - Fan-outs (openOverlay, displayScoreboard, hideScoreboard, submitScore,
//     displayAchievements, grantAchievement, receiveGameState) have no result and no early stop.
//   - hasAchievement and disableAds ask every provider, also after one answered true, and
//     answer true when at least one did; false without providers.
//   - initialize reaches no provider (each initialises itself when made); getName is always
//     "Game Service Manager".
// Providers register once they are made, and a provider that cannot start leaves itself out.
class GameServicesManager final : public IGameServicesAPI {
public:
    static constexpr const char* NAME = "Game Service Manager";

    // The one manager, made on first use.
    static std::shared_ptr<GameServicesManager> getInstance();
    // Appends a provider to getInstance()'s list; providers are never removed.
    static void addProvider(std::shared_ptr<IGameServicesAPI> provider);

    const std::vector<std::shared_ptr<IGameServicesAPI>>& activeServices() const { return activeServices_; }

    void initialize() override {}
    std::string getName() override { return NAME; }
    void openOverlay() override;
    void displayScoreboard(const std::string& scoreboardId) override;
    void hideScoreboard() override;
    void submitScore(const std::string& scoreboardId, double score, const std::string& extra = "") override;
    void displayAchievements() override;
    void grantAchievement(const std::string& achievementId) override;
    bool hasAchievement(const std::string& achievementId) override;
    void receiveGameState(const std::string& gameState) override;
    bool disableAds() override;

    // Forgets the manager and its providers (tests).
    static void reset();

private:
    GameServicesManager() = default;

    std::vector<std::shared_ptr<IGameServicesAPI>> activeServices_;
};

}  // namespace services
