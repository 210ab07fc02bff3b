#pragma once
#include <memory>
#include <optional>
#include <string>

#include "services/extensions/PlatformFronts.h"
#include "services/gameservices/IGameServicesAPI.h"

namespace services {

// The Google Play Games provider, made when setting "goo" is present: leaderboards,
// achievements and scores. "goo" maps the game's ids to the service's ("lb,SVC1;a,SVC2"); an
// unmapped id goes on as null. It starts the service and signs the player in once, and tells
// the game each score's fate: "qvScoreSubmitSuccess" or "qvScoreSubmitFailed" from the
// service's reports, and "qvScoreSubmitFailed" at once for a score it drops itself. One failed
// sign-in turns the service off for the run.
class GooglePlayGameService final : public IGameServicesAPI {
public:
    static constexpr const char* NAME = "GooglePlayGameServices";
    static constexpr const char* SCORE_SUCCESS = "qvScoreSubmitSuccess";
    static constexpr const char* SCORE_FAILED = "qvScoreSubmitFailed";

    // Makes the provider and registers it with the game-services manager.
    static std::shared_ptr<GooglePlayGameService> create();
    GooglePlayGameService();

    bool initialized() const { return initialized_; }
    bool supported() const { return supported_; }

    void initialize() override;
    std::string getName() override { return NAME; }
    void openOverlay() override {}
    void displayScoreboard(const std::string& scoreboardId) override;
    void hideScoreboard() override {}
    void submitScore(const std::string& scoreboardId, double score, const std::string& extra = "") override;
    void displayAchievements() override;
    void grantAchievement(const std::string& achievementId) override;
    bool hasAchievement(const std::string&) override { return false; }
    void receiveGameState(const std::string& gameState) override;
    bool disableAds() override { return false; }

private:
    static std::optional<std::string> serviceId(const std::string& gameId);
    static void tellGame(const std::string& message);
    void onReport(const std::string& code);

    GooglePlayGamesExtension games_;
    bool initialized_ = false;
    bool supported_ = false;
    bool created_ = false;
};

}  // namespace services
