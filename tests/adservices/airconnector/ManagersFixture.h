#pragma once
#include <memory>
#include <string>

#include "adservices/airconnector/InterstitialAdManagerPlexar.h"
#include "adservices/airconnector/RewardAdManagerPlexar.h"
#include "tests/adservices/airconnector/PlexarFixture.h"

namespace adservices::airconnector::testing {

// The connector's two managers made as start-up makes them: the interstitial manager first,
// in QVGameWrapper's static before the rewarded-video manager is made.
class ManagersFixture : public PlexarFixture {
protected:
    ~ManagersFixture() override { stop(); }

    // Fresh managers and a fresh connector over the fake, with setting "vnx" at `vnx`; what
    // the set-up sent and wrote is forgotten unless `keepSetUp`.
    void start(const std::string& vnx = "", bool keepSetUp = false) {
        stop();
        use({{"vnx", vnx}});
        connector();
        forget();
        interstitial = std::make_shared<InterstitialAdManagerPlexar>();
        qvgamewrapper::QVGameWrapper::interstitialAdManager = interstitial;
        reward = std::make_shared<RewardAdManagerPlexar>();
        qvgamewrapper::QVGameWrapper::rewardAdManager = reward;
        frames();
        if (!keepSetUp) forget();
    }
    void stop() {
        reward.reset();
        interstitial.reset();
        qvgamewrapper::QVGameWrapper::interstitialAdManager.reset();
        qvgamewrapper::QVGameWrapper::rewardAdManager.reset();
        Plexar::reset();
    }
    // Raises a report of the connector and lets it arrive.
    void report(const std::string& code, const std::string& param = "") {
        fake->raiseStatus(code, param);
        frames();
    }

    std::shared_ptr<InterstitialAdManagerPlexar> interstitial;
    std::shared_ptr<RewardAdManagerPlexar> reward;
};

}  // namespace adservices::airconnector::testing
