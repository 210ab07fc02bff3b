#pragma once
#include <memory>
#include <string>

#include "adservices/AdNetworkBase.h"
#include "adservices/extensions/VideoFronts.h"

namespace adservices {

// AdColony's rewarded videos for the app id and zone of setting "adc" (sub-keys "appID" and
// "rewardZone"). It joins the rewarded-video manager whether AdColony reports support or not;
// without support, or when AdColony cannot answer, no video is available.
class AdColonyAd final : public AdNetworkBase {
public:
    AdColonyAd();

    bool isRewardedVideoAvailable(const std::string& videoType, const std::string& videoTitle,
                                  const std::string& bonusOffer, const std::string& bonusConfirmation) override;
    void showRewardedVideo() override;

private:
    // The front is opened before the base, so its debug line comes first.
    explicit AdColonyAd(std::unique_ptr<extensions::AdColonyExtension> front);

    void handleAdColonyEvent(const std::string& code);
    bool videoAvailable();

    std::unique_ptr<extensions::AdColonyExtension> adColony_;
    std::string appId_;
    std::string zone_;
    bool supported_ = false;
};

}  // namespace adservices
