#include "adservices/airconnector/NullAdManagers.h"

#include "adservices/airconnector/TellGame.h"
#include "qvgamewrapper/GameWrapper.h"

namespace adservices::airconnector {

using qvgamewrapper::GameWrapper;

void NullInterstitialAdManager::showAd(const std::string&, bool) { tellGame(GameWrapper::CMD_INTERSTITIAL_FAILED); }

void NullRewardAdManager::requestRewardedVideo() { tellGame(GameWrapper::CMD_REWARD_VIDEO_FAIL); }

void NullRewardAdManager::requestRewardedVideoFiltered(const std::string&, const std::optional<std::string>&) {
    tellGame(GameWrapper::CMD_REWARD_VIDEO_FAIL);
}

void NullRewardAdManager::customOptIn(bool optIn) {
    if (optIn) tellGame(GameWrapper::CMD_REWARD_VIDEO_FAIL);
}

void NullRewardAdManager::customOptInFiltered(bool optIn, const std::optional<std::string>&) {
    if (optIn) tellGame(GameWrapper::CMD_REWARD_VIDEO_FAIL);
}

}  // namespace adservices::airconnector
