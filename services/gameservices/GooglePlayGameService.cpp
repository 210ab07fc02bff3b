/*
 * Drives Google Play Games behind three flags. initialize sets them and starts the sign-in; status
 * reports then arrive in onReport, which clears supported_ after a failed sign-in and passes score
 * results to the game through tellGame. The request methods check created_ before they touch
 * games_, and serviceId translates the game's ids on the way out.
 */
#include "services/gameservices/GooglePlayGameService.h"

#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/AppController.h"
#include "qvgamewrapper/GameWrapper.h"
#include "qvgamewrapper/QVGameWrapper.h"
#include "services/gameservices/GameServicesManager.h"

namespace services {

using qvgamewrapper::ALSettings;
using qvgamewrapper::QVGameWrapper;

std::shared_ptr<GooglePlayGameService> GooglePlayGameService::create() {
    auto service = std::make_shared<GooglePlayGameService>();
    GameServicesManager::addProvider(service);
    return service;
}

GooglePlayGameService::GooglePlayGameService() {
    QVGameWrapper::textDebug("Creating GooglePlayGameService");
    initialize();
}

void GooglePlayGameService::initialize() {
    if (initialized_) return;
    // Set before the support check, so an unsupported device is asked once; later calls return at
    // the top and created_ stays false.
    initialized_ = true;
    if (!games_.isSupported()) {
        QVGameWrapper::textDebug("GooglePlay Service Not Supported");
        return;
    }
    games_.create();
    created_ = true;
    supported_ = true;
    // The listener is attached and supported_ is already true before signIn runs. A signInFailed
    // report therefore finds its listener, and the false it stores is not overwritten here.
    games_.onStatus([this](const std::string& code, const std::string&) { onReport(code); });
    games_.signIn();
}

void GooglePlayGameService::onReport(const std::string& code) {
    if (code == "signInSucceeded") {
        QVGameWrapper::textDebug("GooglePlay signed in");
    } else if (code == "signInFailed") {
        QVGameWrapper::textDebug("GooglePlay sign-in failed");
        // Nothing sets this back to true: initialize does its work once, and signInSucceeded only
        // writes a debug line.
        supported_ = false;
    } else if (code == "scoreSubmitted") {
        tellGame(SCORE_SUCCESS);
    } else if (code == "scoreSubmitFailed") {
        tellGame(SCORE_FAILED);
    }
}

std::optional<std::string> GooglePlayGameService::serviceId(const std::string& gameId) {
    return ALSettings::getSubSetting("goo", gameId);
}

void GooglePlayGameService::tellGame(const std::string& message) {
    // Without an app controller the message is dropped, not kept for later.
    if (auto controller = QVGameWrapper::appController) controller->gameWrapper().notifyGame(message);
}

void GooglePlayGameService::displayScoreboard(const std::string& scoreboardId) {
    if (!created_) return;
    // This test comes before supported_, so a request made while signed out asks for a sign-in
    // even after an earlier one failed. The request itself is not repeated afterwards; the game
    // has to ask again.
    if (!games_.isSignedIn()) {
        games_.signIn();
        return;
    }
    if (!supported_) return;
    games_.showLeaderboard(serviceId(scoreboardId));
}

void GooglePlayGameService::submitScore(const std::string& scoreboardId, double score, const std::string&) {
    // A score this provider drops is reported as failed, so the game never waits for it.
    if (!created_) {
        tellGame(SCORE_FAILED);
        return;
    }
    const std::optional<std::string> id = serviceId(scoreboardId);
    if (!games_.isSignedIn()) {
        games_.signIn();
        tellGame(SCORE_FAILED);
        return;
    }
    if (!supported_) {
        tellGame(SCORE_FAILED);
        return;
    }
    // No message goes to the game here, because the scoreSubmitted or scoreSubmitFailed report
    // brings it later through onReport. Sending one here as well would answer the same score
    // twice.
    games_.submitScore(id, score);
}

void GooglePlayGameService::displayAchievements() {
    if (created_ && supported_) games_.showAchievements();
}

void GooglePlayGameService::grantAchievement(const std::string& achievementId) {
    if (created_ && supported_) games_.unlockAchievement(serviceId(achievementId));
}

void GooglePlayGameService::receiveGameState(const std::string& gameState) {
    // The menu can be reached many times in a run; initialized_ keeps the repeats from starting
    // the service again.
    if (gameState == "main_menu") initialize();
}

}  // namespace services
