/*
 * Shows Chartboost interstitials and asks for a backup when one cannot be loaded. showAd starts
 * the request and catches only errors raised during the call; a load that fails later is reported
 * to the status handler, which asks for the backup itself.
 */
#include "adservices/ChartBoostAd.h"

#include "adservices/AdapterSupport.h"
#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/QVGameWrapper.h"

namespace adservices {

using qvgamewrapper::ALSettings;
using qvgamewrapper::QVGameWrapper;

ChartBoostAd::ChartBoostAd() : ChartBoostAd(std::make_unique<extensions::ChartboostExtension>()) {}

ChartBoostAd::ChartBoostAd(std::unique_ptr<extensions::ChartboostExtension> front)
    : AdNetworkBase("chartboost"), chartboost_(std::move(front)) {
    // A setting that is absent is passed as an empty string, so init is called either way.
    chartboost_->init(ALSettings::getSetting("cbi").value_or(""), ALSettings::getSetting("cbs").value_or(""));
    // The handler captures nothing of the adapter, and codes other than these two are ignored.
    chartboost_->onStatus([](const std::string& code, const std::string& level) {
        if (code == "didShowInterstitial") {
            QVGameWrapper::textDebug("chartboost showed an interstitial in location:" + level);
        } else if (code == "didFailToLoadInterstitial") {
            QVGameWrapper::textDebug("chartboost failed to load an interstitial");
            requestBackupAd();
        }
    });
    joinInterstitialManager();
}

void ChartBoostAd::showAd(const std::string& location) {
    AdNetworkBase::showAd(location);
    if (!tryVendor(networkName, [&] { chartboost_->showInterstitial(); })) requestBackupAd();
}

}  // namespace adservices
