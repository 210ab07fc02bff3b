#pragma once
#include <memory>
#include <string>

#include "adservices/AdNetworkBase.h"
#include "adservices/extensions/VideoFronts.h"

namespace adservices {

// Vungle's interstitials and rewarded videos for the app id of setting "vun". Where Vungle
// reports no support the adapter sets nothing up and joins neither manager. A rewarded video
// earns its reward when more than nine tenths of it were watched.
class VungleAd final : public AdNetworkBase {
public:
    VungleAd();

    void showAd(const std::string& location) override;
    bool isRewardedVideoAvailable(const std::string& videoType, const std::string& videoTitle,
                                  const std::string& bonusOffer, const std::string& bonusConfirmation) override;
    void showRewardedVideo() override;

    // The video now on screen was started as a rewarded one; an interstitial asked for in
    // between clears it.
    bool showingRewardedVideo = false;

private:
    // The front is opened before the base, so a missing vendor stops construction first.
    explicit VungleAd(std::unique_ptr<extensions::VungleExtension> front);

    void onAdViewed(const std::string& report);
    bool adAvailable();

    std::unique_ptr<extensions::VungleExtension> vungle_;
};

}  // namespace adservices
