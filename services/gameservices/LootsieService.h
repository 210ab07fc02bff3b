#pragma once
#include <memory>
#include <optional>
#include <string>

#include "qvgamewrapper/GameWrapper.h"
#include "runtime/core/Timer.h"
#include "services/extensions/LootsieExtension.h"
#include "services/gameservices/BadgeButton.h"
#include "services/gameservices/IGameServicesAPI.h"

namespace services {

// The Lootsie rewards provider, made when setting "lts" is present. It awards the achievement
// "timer" every award period for playing time, "levelComplete" for finished levels and the
// game's own grants, and on the main menu shows a store button whose click opens Lootsie's web
// view. Sub-keys of "lts": "id" the Lootsie key, "location" a position name (kept, given to no
// call), "timer" the award period in milliseconds.
class LootsieService final : public IGameServicesAPI, public qvgamewrapper::GameWrapper::AwardTimer {
public:
    static constexpr const char* NAME = "lootsie";
    static constexpr double TIMER_DELAY = 120000;
    static constexpr const char* DEFAULT_POSITION = "default";
    static constexpr const char* TOP_LEFT_POSITION = "topLeft";
    static constexpr const char* TOP_RIGHT_POSITION = "topRight";
    static constexpr const char* BOTTOM_LEFT_POSITION = "bottomLeft";
    static constexpr const char* BOTTOM_RIGHT_POSITION = "bottomRight";
    static constexpr const char* CENTER_LEFT_POSITION = "centerLeft";
    static constexpr const char* CENTER_RIGHT_POSITION = "centerRight";
    // The button face among the host's embedded files.
    static constexpr const char* FACE_PICTURE = "pics/lootsieButton.png";

    // Makes the provider and registers it with the game-services manager.
    static std::shared_ptr<LootsieService> create();
    LootsieService();

    // The award period a "timer" sub-key gives: its leading whole number when that is above 0
    // (held to 2147483647), else TIMER_DELAY.
    static double awardPeriod(const std::optional<std::string>& timer);

    void initialize() override;
    std::string getName() override { return NAME; }
    void openOverlay() override {}
    void displayScoreboard(const std::string&) override {}
    void hideScoreboard() override {}
    void submitScore(const std::string&, double, const std::string& = "") override {}
    void displayAchievements() override;
    void grantAchievement(const std::string& achievementId) override;
    bool hasAchievement(const std::string&) override { return false; }
    void receiveGameState(const std::string& gameState) override;
    bool disableAds() override { return false; }

    // With an award timer, true starts it and false stops it.
    void toggleTimer(bool on) override;

    const std::string& lootsieDisplayLocation() const { return lootsieDisplayLocation_; }
    const rt::Timer* awardTimer() const { return awardTimer_.get(); }
    const BadgeButton* button() const { return button_.get(); }

private:
    void openStore();

    LootsieExtension lootsie_;
    std::string lootsieDisplayLocation_ = DEFAULT_POSITION;
    std::unique_ptr<rt::Timer> awardTimer_;
    std::unique_ptr<BadgeButton> button_;
};

}  // namespace services
