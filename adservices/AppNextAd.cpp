/*
 * Sets AppNext up, turns its email offer off and asks to join the interstitial manager. showAd
 * ignores tryVendor's result, so a raised error leaves a debug line and no backup request.
 */
#include "adservices/AppNextAd.h"

#include "adservices/AdapterSupport.h"
#include "qvgamewrapper/ALSettings.h"

namespace adservices {

AppNextAd::AppNextAd() : AppNextAd(std::make_unique<extensions::AppNextExtension>()) {}

AppNextAd::AppNextAd(std::unique_ptr<extensions::AppNextExtension> front)
    : AdNetworkBase("appnext"), appNext_(std::move(front)) {
    appNext_->init(qvgamewrapper::ALSettings::getSetting("apn").value_or(""));
    appNext_->setEmailOffer(false);
    joinInterstitialManager();
}

void AppNextAd::showAd(const std::string& location) {
    AdNetworkBase::showAd(location);
    tryVendor(networkName, [&] { appNext_->showPopup(); });
}

}  // namespace adservices
