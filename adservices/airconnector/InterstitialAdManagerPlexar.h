#pragma once
#include <memory>
#include <string>

#include "adservices/IInterstitialAdManager.h"

namespace rt {
class Event;
}

namespace adservices::airconnector {

class Plexar;

// The interstitial manager while setting "vnx" is present: every request goes straight to the
// connector, which chooses the network. The outcome comes back through the three event methods,
// which the connector's rewarded-video manager binds to the connector's interstitial reports,
// and reaches the game as "interstitialDismissed" or "interstitialFailed". Game states, game
// end, registering adapters and backup requests change nothing here.
class InterstitialAdManagerPlexar final : public IInterstitialAdManager {
public:
    // Takes the connector, making it on first use; fails with the connector's error.
    InterstitialAdManagerPlexar();

    // The location and the force flag have no effect.
    void showAd(const std::string& location, bool forced = false) override;
    void receiveGameState(const std::string&) override {}
    void gameEnd() override {}

    void onInterstitialAdsAvailable(rt::Event&) {}
    void onInterstitialAdDismissed(rt::Event& event);
    void onInterstitialAdFailed(rt::Event& event);

private:
    std::shared_ptr<Plexar> plexar_;
};

}  // namespace adservices::airconnector
