#pragma once
#include <memory>
#include <string>

#include "adservices/AdNetworkBase.h"
#include "adservices/extensions/VendorFronts.h"
#include "adservices/extensions/VideoFronts.h"

namespace adservices {

// Supersonic's rewarded videos for the application key of setting "ssa" (sub-key
// "applicationKey"). It waits for the system advertising id, then starts Supersonic's rewarded
// videos with the user id made from it and joins the rewarded-video manager. Readiness follows
// Supersonic's reports only. A video that earned its credit reports success at once; its
// close then reports nothing more, while a close without a credit is a failure.
class SupersonicAd final : public AdNetworkBase {
public:
    SupersonicAd();

    bool isRewardedVideoAvailable(const std::string& videoType, const std::string& videoTitle,
                                  const std::string& bonusOffer, const std::string& bonusConfirmation) override;
    void showRewardedVideo() override;

    bool rewardReady = false;
    bool initialized = false;  // the advertising id has been handled
    bool bCompleted = false;   // the video showing earned its credit and has not closed yet
    std::string userId;

private:
    // The front is opened before the base, so a missing vendor stops construction first.
    explicit SupersonicAd(std::unique_ptr<extensions::SupersonicExtension> front);

    void onAdIdLoaded(const std::string& advertisingId);
    void onStatus(const std::string& code, const std::string& level);
    void track(const std::string& text);

    std::unique_ptr<extensions::SupersonicExtension> supersonic_;
    std::unique_ptr<extensions::AdMobExtension> adMob_;
    std::string applicationKey_;
};

}  // namespace adservices
