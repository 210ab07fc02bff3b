#pragma once
#include <memory>
#include <string>

#include "services/extensions/PlatformFronts.h"
#include "services/gameservices/BadgeButton.h"
#include "services/gameservices/IGameServicesAPI.h"

namespace services {

// The SessionM rewards provider, made when setting "sem" (the SessionM app id) is present. The
// game's grants are logged to SessionM as actions; its store button shows the number of
// unclaimed achievements on the main menu, and a waiting achievement is presented. While
// SessionM shows its rewards badge and the player has closed at most two achievements
// unclaimed since the last claim or portal visit, it asks that interstitials be skipped; on a
// main menu without a waiting achievement it forces one. Where SessionM is not supported the
// provider takes no part (create() does not register it).
class SessionMService final : public IGameServicesAPI {
public:
    static constexpr const char* NAME = "sessionM";
    // More achievements closed unclaimed than this end suppression and in-play presenting.
    static constexpr int kClosedLimit = 2;
    static constexpr const char* FACE_PICTURE = "pics/sessionMButton.png";

    // Makes the provider; registers it with the game-services manager when SessionM is
    // supported. Gives the provider either way.
    static std::shared_ptr<SessionMService> create();
    SessionMService();

    bool supported() const { return supported_; }
    int rewardsClosed() const { return rewardsClosed_; }
    const BadgeButton* button() const { return button_.get(); }

    void initialize() override {}
    std::string getName() override { return NAME; }
    void openOverlay() override {}
    void displayScoreboard(const std::string&) override {}
    void hideScoreboard() override {}
    void submitScore(const std::string&, double, const std::string& = "") override {}
    void displayAchievements() override {}
    void grantAchievement(const std::string& achievementId) override;
    bool hasAchievement(const std::string&) override { return false; }
    void receiveGameState(const std::string& gameState) override;
    bool disableAds() override;

private:
    void onReport(const std::string& code, const std::string& level);
    void openPortal();

    SessionMExtension sessionM_;
    bool supported_ = false;
    int rewardsClosed_ = 0;
    std::unique_ptr<BadgeButton> button_;
};

}  // namespace services
