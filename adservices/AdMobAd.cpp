/*
 * Loads AdMob interstitials on request and turns failures into backup requests. Construction
 * settles supported_, which showAd reads later to decide whether a load can be expected to answer.
 * Reported failures and unsupported requests both run through failedToReceiveAd, which tracks
 * them.
 */
#include "adservices/AdMobAd.h"

#include "adservices/AdapterSupport.h"
#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/QVGameWrapper.h"
#include "services/tracking/TrackingManager.h"

namespace adservices {

using qvgamewrapper::QVGameWrapper;

AdMobAd::AdMobAd() : AdMobAd(std::make_unique<extensions::AdMobExtension>()) {}

AdMobAd::AdMobAd(std::unique_ptr<extensions::AdMobExtension> front)
    : AdNetworkBase("admob"), adMob_(std::move(front)), id_(qvgamewrapper::ALSettings::getSetting("adm").value_or("")) {
    supported_ = adMob_->isSupported();
    if (supported_) {
        adMob_->init(id_);
    } else {
        QVGameWrapper::textDebug("admob is not supported.");
    }
    // Installed with or without support; codes not listed here are ignored.
    adMob_->onStatus([this](const std::string& code, const std::string& level) {
        if (code == "failedToReceiveAd") {
            failedToReceiveAd(level);
        } else if (code == "receivedAd" || code == "screenPresented" || code == "screenDismissed" ||
                   code == "leaveApplication") {
            QVGameWrapper::textDebug("admob event:" + code);
        }
    });
    joinInterstitialManager();
}

void AdMobAd::showAd(const std::string&) {
    // A raised error backs up directly and returns, without the tracking events and without a
    // second backup from the support check below.
    if (!tryVendor(networkName, [&] { adMob_->loadInterstitial(id_); })) {
        requestBackupAd();
        return;
    }
    // AdMob without support never answers a load: count it as failed, so mediation moves on.
    if (!supported_) failedToReceiveAd("not supported");
}

void AdMobAd::failedToReceiveAd(const std::string& reason) {
    services::TrackingManager::trackCustomEvent("adFailed-admob");
    // The reason becomes part of the event name: "not supported" gives "adFailed-admob-not
    // supported".
    services::TrackingManager::trackCustomEvent("adFailed-admob-" + reason);
    requestBackupAd();
}

}  // namespace adservices
