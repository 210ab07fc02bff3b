#pragma once
#include <memory>
#include <string>
#include <vector>

#include "services/extensions/PlatformFronts.h"
#include "services/gameservices/IGameServicesAPI.h"

namespace services {

// The GameCircle provider, made when setting "agc" is present: leaderboards and achievements.
// "agc" names the wanted features: each of the words "achievements", "leaderboards" and
// "whispersync" found anywhere in it, in any case, turns its feature on. The game's ids go to
// GameCircle unchanged, whenever they come (it does not wait for the service to be ready).
class AmazonGameCircleService final : public IGameServicesAPI {
public:
    static constexpr const char* NAME = "amazongamecircle";

    // Makes the provider and registers it with the game-services manager.
    static std::shared_ptr<AmazonGameCircleService> create();
    AmazonGameCircleService();

    bool hasAchievements() const { return hasAchievements_; }
    bool hasLeaderboards() const { return hasLeaderboards_; }
    bool hasWhispersync() const { return hasWhispersync_; }
    // The features that are on, in the order "Achievements", "Leaderboards", "Whispersync".
    std::vector<std::string> features() const;

    void initialize() override;
    std::string getName() override { return NAME; }
    void openOverlay() override {}
    void displayScoreboard(const std::string& scoreboardId) override;
    void hideScoreboard() override {}
    void submitScore(const std::string& scoreboardId, double score, const std::string& extra = "") override;
    void displayAchievements() override;
    void grantAchievement(const std::string& achievementId) override;
    bool hasAchievement(const std::string&) override { return false; }
    void receiveGameState(const std::string&) override {}
    bool disableAds() override { return false; }

private:
    GameCircleExtension gameCircle_;
    bool hasAchievements_ = false;
    bool hasLeaderboards_ = false;
    bool hasWhispersync_ = false;
};

}  // namespace services
