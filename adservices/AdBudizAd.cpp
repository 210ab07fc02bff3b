/*
 * Connects the interstitial manager to AdBuddiz: construction sets up the vendor and asks to join,
 * and showAd passes a request on. A failure reaches requestBackupAd by one of two ways, at once
 * when the call raises an error or later through a status report.
 */
#include "adservices/AdBudizAd.h"

#include "adservices/AdapterSupport.h"
#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/QVGameWrapper.h"

namespace adservices {

AdBudizAd::AdBudizAd() : AdBudizAd(std::make_unique<extensions::AdBuddizExtension>()) {}

AdBudizAd::AdBudizAd(std::unique_ptr<extensions::AdBuddizExtension> front)
    : AdNetworkBase("adbudiz"), adBuddiz_(std::move(front)) {
    // Captures nothing, so the handler does not depend on this adapter's lifetime.
    adBuddiz_->onStatus([](const std::string& code, const std::string&) {
        if (code != "didFailToShowAd") return;
        qvgamewrapper::QVGameWrapper::textDebug("adbudiz failed to show an ad");
        requestBackupAd();
    });
    adBuddiz_->cacheAds();
    adBuddiz_->setAndroidPublisherKey("air." + qvgamewrapper::ALSettings::applicationId());
    joinInterstitialManager();
}

void AdBudizAd::showAd(const std::string& location) {
    AdNetworkBase::showAd(location);
    if (!tryVendor(networkName, [&] { adBuddiz_->showAd(); })) requestBackupAd();
}

}  // namespace adservices
