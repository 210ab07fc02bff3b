#pragma once
#include <memory>
#include <string>

#include "adservices/AdNetworkBase.h"
#include "adservices/extensions/HyprMXExtension.h"
#include "adservices/extensions/VendorFronts.h"
#include "runtime/core/Timer.h"

namespace adservices {

// HyprMX's rewarded videos for the ids of setting "hyp" (sub-keys "distributorId" and
// "propertyId"). It waits for the system advertising id, then sets HyprMX up with the user id
// made from it and joins the rewarded-video manager. It keeps asking HyprMX for an offer: an
// offer found is asked for again after kLongRetryMs, none after kRetryMs, and after each video.
//
// A video's outcome comes back through the application's launch arguments, which any launch
// may carry: an outcome counts only while a video is showing, and only once.
class HyprMX final : public AdNetworkBase {
public:
    static constexpr double kRetryMs = 120000;
    static constexpr double kLongRetryMs = 600000;

    HyprMX();

    bool isRewardedVideoAvailable(const std::string& videoType, const std::string& videoTitle,
                                  const std::string& bonusOffer, const std::string& bonusConfirmation) override;
    void showRewardedVideo() override;
    // Stop and start the retry timer once set up; the long timer runs on.
    void pause() override;
    void resume() override;

    bool rewardReady = false;  // HyprMX has an offer to show
    bool initialized = false;  // the advertising id has been handled

    // Until set up: none.
    const rt::Timer* retryTimer() const { return retryTimer_.get(); }
    const rt::Timer* longRetryTimer() const { return longRetryTimer_.get(); }

private:
    // The front is opened before the base, so a missing vendor stops construction first.
    explicit HyprMX(std::unique_ptr<extensions::HyprMXExtension> front);

    void onAdIdLoaded(const std::string& advertisingId);
    void checkRewardReady();
    void onOffersAvailable();
    void onNoOffersAvailable();
    void onError();
    void onTimer();
    void onOfferComplete();
    void onOfferRefused(const std::string& eventType);
    // Whether an outcome belongs to the video now showing; ends that video when it does.
    bool takeOutcome(const std::string& eventType);
    void track(const std::string& text);

    std::unique_ptr<extensions::HyprMXExtension> hyprMX_;
    std::unique_ptr<extensions::AdMobExtension> adMob_;
    std::string distributorId_;
    std::string propertyId_;
    std::unique_ptr<rt::Timer> retryTimer_;
    std::unique_ptr<rt::Timer> longRetryTimer_;
    bool videoPending_ = false;  // shown, and no outcome has come since
};

}  // namespace adservices
