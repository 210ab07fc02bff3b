/*
 * Decides when SessionM rewards are presented, what the menu badge shows and when an interstitial
 * is skipped. Status reports feed rewardsClosed_, the number of rewards dismissed since the player
 * last engaged with one or opened the portal; disableAds and grantAchievement compare it with
 * kClosedLimit. The constructor makes button_ and starts SessionM only on a supported platform, so
 * disableAds, receiveGameState and grantAchievement test supported_ first.
 */
#include "services/gameservices/SessionMService.h"

#include "adservices/IInterstitialAdManager.h"
#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/QVGameWrapper.h"
#include "qvgamewrapper/SettingNumber.h"
#include "services/gameservices/GameServicesManager.h"

namespace services {

using qvgamewrapper::ALSettings;
using qvgamewrapper::QVGameWrapper;

namespace {
void debug(const std::string& text) { QVGameWrapper::textDebug(text); }
}  // namespace

std::shared_ptr<SessionMService> SessionMService::create() {
    auto service = std::make_shared<SessionMService>();
    // An unsupported service is still returned to the caller but stays out of the manager's list,
    // so it gets no calls from there.
    if (service->supported()) GameServicesManager::addProvider(service);
    return service;
}

SessionMService::SessionMService() {
    debug("Creating SessionMService");
    if (!sessionM_.isSupported()) {
        debug("SessionM:  is not supported on this platform!");
        return;
    }
    supported_ = true;
    rewardsClosed_ = 0;
    button_ = std::make_unique<BadgeButton>(FACE_PICTURE, [this] { openPortal(); });
    sessionM_.start(ALSettings::getSetting("sem"));
    debug("SessionM version:" + sessionM_.version());
    sessionM_.onStatus([this](const std::string& code, const std::string& level) { onReport(code, level); });
    initialize();
}

void SessionMService::onReport(const std::string& code, const std::string& level) {
    if (code == "userAction") {
        if (level == "ACHIEVEMENT_DISMISSED") {
            ++rewardsClosed_;
        } else if (level == "ACHIEVEMENT_ENGAGED") {
            // Engaging with a reward ends the run of dismissals: two dismissals, one engagement
            // and another dismissal leave the count at 1.
            rewardsClosed_ = 0;
        } else {
            debug("SessionM: user action " + level);
        }
    } else if (code == "userUpdated") {
        debug("SessionM: user updated, points " + qvgamewrapper::formatNumber(sessionM_.pointBalance()) +
              ", unclaimed achievements " + std::to_string(sessionM_.unclaimedAchievementCount()));
    } else if (code == "unclaimedAchievement") {
        debug("SessionM: unclaimed achievement " + level);
    } else {
        debug("SessionM: " + code);
    }
}

void SessionMService::openPortal() {
    button_->setBadge("0");
    rewardsClosed_ = 0;
    sessionM_.presentActivity("PORTAL");
}

bool SessionMService::disableAds() {
    if (!supported_) return false;
    // Once the player has dismissed more than kClosedLimit rewards in a row, ads are no longer
    // skipped. A count equal to the limit still passes, matching the <= in grantAchievement.
    if (rewardsClosed_ > kClosedLimit) return false;
    if (!sessionM_.shouldShowBadge()) return false;
    debug("SessionM: is telling game to skip the ad");
    return true;
}

void SessionMService::receiveGameState(const std::string& gameState) {
    if (!supported_) return;
    if (gameState != "main_menu") {
        button_->hide();
        return;
    }
    // The count is read again on each visit to the menu and replaces the "0" that openPortal
    // leaves behind.
    button_->setBadge(std::to_string(sessionM_.unclaimedAchievementCount()));
    button_->show();
    // The menu brings up either a waiting achievement or an interstitial, not both. rewardsClosed_
    // is not tested here, so the achievement is presented even past the limit.
    if (sessionM_.unclaimedAchievement()) {
        sessionM_.presentActivity("ACHIEVEMENT");
    } else if (auto interstitials = QVGameWrapper::interstitialAdManager) {
        interstitials->showAd("main_menu", true);
    }
}

void SessionMService::grantAchievement(const std::string& achievementId) {
    if (!supported_ || achievementId == "levelCompleted") return;
    // The action is logged whatever the dismissal count is; the limit below holds back only the
    // presentation.
    sessionM_.logAction(achievementId);
    if (!sessionM_.unclaimedAchievement()) return;
    if (rewardsClosed_ <= kClosedLimit) {
        sessionM_.presentActivity("ACHIEVEMENT");
    } else {
        debug("SessionM: The user isn't claiming rewards so we will stop showing during game play.");
    }
}

}  // namespace services
