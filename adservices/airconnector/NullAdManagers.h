#pragma once
#include <optional>
#include <string>

#include "adservices/IInterstitialAdManager.h"
#include "adservices/IRewardAdManager.h"

namespace adservices::airconnector {

// The managers start-up installs when setting "vnx" asks for the connector and the connector
// cannot be made: the game is still answered, every request with its failure message.

// Every interstitial request is answered "interstitialFailed"; nothing else happens.
class NullInterstitialAdManager final : public IInterstitialAdManager {
public:
    void showAd(const std::string& location, bool forced = false) override;
    void receiveGameState(const std::string&) override {}
    void gameEnd() override {}
};

// No video is ever available; every request, and every opt-in the game accepts, is answered
// "rewardVideoFail".
class NullRewardAdManager final : public IRewardAdManager {
public:
    bool isRewardedVideoAvailable(const std::string&, const std::string&, const std::string&,
                                  const std::string&) override {
        return false;
    }
    bool isRewardedVideoAvailableFiltered(const std::string&, const std::optional<std::string>&) override {
        return false;
    }
    void pause() override {}
    void resume() override {}
    void requestRewardedVideo() override;
    void requestRewardedVideoFiltered(const std::string&, const std::optional<std::string>&) override;
    void supplyRewardUI(const rt::Value&) override {}
    void listenForCurrencyEvent(const rt::Value&) override {}
    void customOptIn(bool optIn) override;
    void customOptInFiltered(bool optIn, const std::optional<std::string>&) override;
    void showCurrencyOffer() override {}
};

}  // namespace adservices::airconnector
