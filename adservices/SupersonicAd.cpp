/*
 * Connects Supersonic's rewarded videos to the rewarded-video manager by way of status callbacks.
 * Construction prepares the front and asks for the advertising id; the id's arrival starts the
 * vendor and joins the manager. From then on the status codes drive two flags: rewardReady decides
 * whether a show request may go ahead, and bCompleted lets a close tell whether a credit came
 * before it.
 */
#include "adservices/SupersonicAd.h"

#include <cstdlib>

#include "adservices/AdapterSupport.h"
#include "adservices/AdvertisingUserId.h"
#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/QVGameWrapper.h"
#include "services/tracking/TrackingManager.h"

namespace adservices {

using extensions::SupersonicExtension;
using qvgamewrapper::QVGameWrapper;

namespace {
std::unique_ptr<SupersonicExtension> openFront() {
    QVGameWrapper::textDebug("Creating Supersonic Manager");
    return std::make_unique<SupersonicExtension>();
}

// The number of ad units Supersonic reports; text that is no number counts as none.
long adUnits(const std::string& text) {
    // strtol reads leading digits and leaves end at the start when it finds none: "3" gives 3, "3
    // ads" also gives 3, and "none" or an empty text gives 0.
    char* end = nullptr;
    long count = std::strtol(text.c_str(), &end, 10);
    return end == text.c_str() ? 0 : count;
}
}  // namespace

SupersonicAd::SupersonicAd() : SupersonicAd(openFront()) {}

SupersonicAd::SupersonicAd(std::unique_ptr<SupersonicExtension> front)
    : AdNetworkBase("supersonic"), supersonic_(std::move(front)), adMob_(std::make_unique<extensions::AdMobExtension>()) {
    supersonic_->initManager();
    // A missing setting becomes an empty key, and the start-up carries on with it.
    applicationKey_ = qvgamewrapper::ALSettings::getSubSetting("ssa", "applicationKey").value_or("");
    QVGameWrapper::textDebug("Supersonic Manager(" + applicationKey_ + ") - get the Ad Id");
    keepAlive();
    // The listener is set before the id is requested, so an answer that comes at once is not lost.
    // Other status codes are ignored.
    adMob_->onStatus([this](const std::string& code, const std::string& level) {
        if (code == extensions::AdMobExtension::ADVERTISING_ID_LOADED) onAdIdLoaded(level);
    });
    adMob_->loadAdvertisingId();
}

// Only the first id counts; the adapter joins the rewarded-video manager here.
void SupersonicAd::onAdIdLoaded(const std::string& advertisingId) {
    if (initialized) return;
    initialized = true;
    AdvertisingUserId user = advertisingUserId(advertisingId);
    userId = user.userId;
    QVGameWrapper::textDebug(user.fromAdvertisingId ? "Supersonic Manager - using Id from Google"
                                                    : "Supersonic Manager - hacking Id");
    // The user id identifies the device: the debug output names it only as the device.
    QVGameWrapper::textDebug("Supersonic Init - " + applicationKey_ + " / (device)");
    supersonic_->startRewardedVideo(applicationKey_, userId);
    supersonic_->onStatus([this](const std::string& code, const std::string& level) { onStatus(code, level); });
    supportsRewardedVideo = true;
    joinRewardManagerNow();
}

bool SupersonicAd::isRewardedVideoAvailable(const std::string&, const std::string&, const std::string&,
                                            const std::string&) {
    return rewardReady;
}

void SupersonicAd::showRewardedVideo() {
    // An unready network still answers with a failure, so the request does not end without an
    // outcome.
    if (!rewardReady) {
        track("showAttemptFail-" + networkName);
        reportVideoFail();
        return;
    }
    // A credit whose close never came belongs to the last video, not to this one.
    bCompleted = false;
    services::TrackingManager::trackCustomEvent("showingRewardVideo-" + networkName);
    // A false result from tryVendor is reported as a failure here; otherwise the outcome comes
    // through onStatus.
    if (!tryVendor(networkName, [&] { supersonic_->showRewardedVideo(); })) reportVideoFail();
}

void SupersonicAd::track(const std::string& text) {
    services::TrackingManager::trackCustomEvent(text);
    QVGameWrapper::textDebug(text);
}

// Turns vendor reports into readiness and outcomes; a code not named here changes nothing. Credit
// and close leave rewardReady as it is, so one ready report can serve several videos until a
// report withdraws it.
void SupersonicAd::onStatus(const std::string& code, const std::string& level) {
    if (code == SupersonicExtension::RV_INIT_SUCCESS) {
        long count = adUnits(level);
        // A successful start alone is not enough: "2" makes the adapter ready, while "0", a
        // negative number or unreadable text makes it unready.
        if (count > 0) {
            track("onOffersAvailable-" + networkName);
            QVGameWrapper::textDebug("offerCount-" + std::to_string(count));
            rewardReady = true;
        } else {
            track("onNoOffersAvailable-" + networkName);
            rewardReady = false;
        }
    } else if (code == SupersonicExtension::RV_INIT_FAIL) {
        track("onError-" + networkName);
        track("errorDetails-" + level);
        rewardReady = false;
    } else if (code == SupersonicExtension::RV_NO_MORE_OFFERS) {
        track("onNoOffersAvailable-" + networkName);
        rewardReady = false;
    } else if (code == SupersonicExtension::RV_AD_CREDITED) {
        services::TrackingManager::trackCustomEvent("rewardComplete-" + networkName);
        QVGameWrapper::textDebug("rewardComplete-" + networkName + " (" + level + ")");
        reportVideoSuccess();
        bCompleted = true;
    } else if (code == SupersonicExtension::RV_DID_CLOSE) {
        // Credit then close reports one success, and this branch clears the flag for the next
        // video. A close with no credit before it falls through to the failure below.
        if (bCompleted) {
            bCompleted = false;
            return;
        }
        track("rewardFail-" + networkName);
        reportVideoFail();
    }
}

}  // namespace adservices
