/*
 * Serves both managers from one AppLovin front. Vendor reports arrive through a single status
 * handler, which sorts them into loads, failed loads and reward results. rewardVideoAvailable
 * links the rewarded side together: a successful rewarded load raises it and a show lowers it.
 * adRequested does the same work for interstitials, deciding whether a failed load may ask for a
 * backup.
 */
#include "adservices/ApplovinAd.h"

#include <utility>

#include "adservices/AdapterSupport.h"
#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/QVGameWrapper.h"
#include "services/tracking/TrackingManager.h"

namespace adservices {

using extensions::AppLovinExtension;
using qvgamewrapper::QVGameWrapper;

namespace {
// "<first>,<second>": the text before the first comma and the text after it ("" without one).
std::pair<std::string, std::string> splitReport(const std::string& report) {
    // Only the first comma splits: "ACCEPTED,0" gives "ACCEPTED" and "0", while "a,b,c" gives "a"
    // and "b,c".
    size_t comma = report.find(',');
    if (comma == std::string::npos) return {report, ""};
    return {report.substr(0, comma), report.substr(comma + 1)};
}
}  // namespace

ApplovinAd::ApplovinAd() : ApplovinAd(std::make_unique<AppLovinExtension>()) {}

ApplovinAd::ApplovinAd(std::unique_ptr<AppLovinExtension> front)
    : AdNetworkBase("applovin"), appLovin_(std::move(front)) {
    appLovin_->setSdkKey(qvgamewrapper::ALSettings::getSetting("lov").value_or(""));
    appLovin_->setVerboseLogging(true);
    appLovin_->initialize();
    appLovin_->preloadRewarded();
    supportsRewardedVideo = true;
    // The level's meaning depends on the code: the ad type for a successful load, a
    // comma-separated pair for a failed load or a reward report.
    appLovin_->onStatus([this](const std::string& code, const std::string& level) {
        if (code == AppLovinExtension::LOAD_SUCCEEDED) {
            onLoadSucceeded(level);
        } else if (code == AppLovinExtension::LOAD_FAILED) {
            onLoadFailed(level);
        } else if (code == AppLovinExtension::REWARD_REPORT) {
            onRewardReport(level);
        }
    });
    joinInterstitialManager();
    joinRewardManager();
}

void ApplovinAd::showAd(const std::string& location) {
    AdNetworkBase::showAd(location);
    // Set before the vendor call, so a load failure reported during that call already finds it
    // raised. It is not lowered here again.
    adRequested = true;
    if (!tryVendor(networkName, [&] { appLovin_->loadAndShowInterstitial(); })) requestBackupAd();
}

bool ApplovinAd::isRewardedVideoAvailable(const std::string&, const std::string&, const std::string&,
                                          const std::string&) {
    services::TrackingManager::trackCustomEvent("isRewardVideoAvailable-" + networkName);
    QVGameWrapper::textDebug(std::string("AppLovin isRewardVideoAvailable:") + (rewardVideoAvailable ? "true" : "false"));
    // Answers from the flag alone, without asking the vendor.
    return rewardVideoAvailable;
}

void ApplovinAd::showRewardedVideo() {
    // Lowered before the show, so the same preloaded video is not offered twice. It stays down
    // until another rewarded load succeeds, even when the show raises an error.
    rewardVideoAvailable = false;
    if (!tryVendor(networkName, [&] { appLovin_->showRewarded(); })) reportVideoFail();
}

void ApplovinAd::onLoadSucceeded(const std::string& adType) {
    // An interstitial load leaves the flag as it is.
    if (adType == AppLovinExtension::REWARDED) rewardVideoAvailable = true;
}

// Only a failed interstitial asks for a backup: a rewarded preload that fails brings up no
// interstitial nobody asked for.
void ApplovinAd::onLoadFailed(const std::string& report) {
    auto [adType, code] = splitReport(report);
    if (code == AppLovinExtension::NO_FILL_CODE) {
        QVGameWrapper::textDebug("AppLovin Ad Failed, no fill.");
    } else {
        QVGameWrapper::textDebug("AppLovin Ad Failed, for someting else:" + code);
    }
    // Both conditions count: before the first showAd even a failed interstitial load brings no
    // backup.
    if (adRequested && adType == AppLovinExtension::INTERSTITIAL) requestBackupAd();
}

// Only an accepted reward preloads the next video.
void ApplovinAd::onRewardReport(const std::string& report) {
    auto [description, code] = splitReport(report);
    if (description == "ACCEPTED") {
        reportVideoSuccess();
        // The result is ignored, because the reward has already been reported; a failed preload
        // just leaves no video on offer.
        tryVendor(networkName, [&] { appLovin_->preloadRewarded(); });
        return;
    }
    if (description == "QUOTA_EXCEEDED") {
        QVGameWrapper::textDebug("AppLovin Ad Failed, over quota");
    } else if (description == "REJECTED") {
        QVGameWrapper::textDebug("AppLovin Ad Failed, reward rejected by server");
    } else if (description == "DECLINED_TO_VIEW") {
        QVGameWrapper::textDebug("AppLovin Ad Failed, user declined");
    } else {
        // The code is used only here, for descriptions not named above.
        QVGameWrapper::textDebug("AppLovin Ad Failed, with error:" + code);
    }
    // Shared by every result other than an accepted one, so each of those ends in one videoFail.
    reportVideoFail();
}

}  // namespace adservices
