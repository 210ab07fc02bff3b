#pragma once
#include <memory>
#include <string>

#include "adservices/AdNetworkBase.h"
#include "adservices/extensions/VideoFronts.h"

namespace adservices {

// AppLovin's interstitials and rewarded videos for the SDK key of setting "lov". One rewarded
// video is preloaded at start and again after each accepted reward only. Interstitials are
// loaded and shown in one call; a failed interstitial load asks the interstitial manager for
// a backup once an interstitial has been requested since start.
class ApplovinAd final : public AdNetworkBase {
public:
    ApplovinAd();

    void showAd(const std::string& location) override;
    bool isRewardedVideoAvailable(const std::string& videoType, const std::string& videoTitle,
                                  const std::string& bonusOffer, const std::string& bonusConfirmation) override;
    void showRewardedVideo() override;

    bool rewardVideoAvailable = false;  // a preloaded rewarded video is waiting
    bool adRequested = false;           // an interstitial was requested since start

private:
    // The front is opened before the base, so a missing vendor stops construction first.
    explicit ApplovinAd(std::unique_ptr<extensions::AppLovinExtension> front);

    void onLoadSucceeded(const std::string& adType);
    void onLoadFailed(const std::string& report);
    void onRewardReport(const std::string& report);

    std::unique_ptr<extensions::AppLovinExtension> appLovin_;
};

}  // namespace adservices
