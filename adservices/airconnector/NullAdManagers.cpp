/*
 * Answers requests with the matching failure message at once, without contacting an ad network, so
 * a game waiting for an outcome is not left hanging.
 */
#include "adservices/airconnector/NullAdManagers.h"

#include "adservices/AdapterSupport.h"
#include "qvgamewrapper/GameWrapper.h"

namespace adservices::airconnector {

using qvgamewrapper::GameWrapper;

void NullInterstitialAdManager::showAd(const std::string&, bool) { notifyGame(GameWrapper::CMD_INTERSTITIAL_FAILED); }

void NullRewardAdManager::requestRewardedVideo() { notifyGame(GameWrapper::CMD_REWARD_VIDEO_FAIL); }

void NullRewardAdManager::requestRewardedVideoFiltered(const std::string&, const std::optional<std::string>&) {
    notifyGame(GameWrapper::CMD_REWARD_VIDEO_FAIL);
}

void NullRewardAdManager::customOptIn(bool optIn) {
    // Declining asks for no video, so there is no failure to report.
    if (optIn) notifyGame(GameWrapper::CMD_REWARD_VIDEO_FAIL);
}

void NullRewardAdManager::customOptInFiltered(bool optIn, const std::optional<std::string>&) {
    if (optIn) notifyGame(GameWrapper::CMD_REWARD_VIDEO_FAIL);
}

}  // namespace adservices::airconnector
