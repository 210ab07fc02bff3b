/*
 * Passes interstitial and more-games requests to Xplode as two named promotions. The constructor
 * registers its status listener, initializes the front with the app handle and secret, and only
 * then joins the interstitial manager, so requests from there meet an initialized front.
 */
#include "adservices/XplodeAd.h"

#include "adservices/AdapterSupport.h"
#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/QVGameWrapper.h"

namespace adservices {

using qvgamewrapper::ALSettings;
using qvgamewrapper::QVGameWrapper;

XplodeAd::XplodeAd() : XplodeAd(std::make_unique<extensions::XplodeExtension>()) {}

XplodeAd::XplodeAd(std::unique_ptr<extensions::XplodeExtension> front)
    : AdNetworkBase("xplode"), xplode_(std::move(front)) {
    std::string handle = ALSettings::getSubSetting("xpl", "appHandle").value_or("");
    // The secret stays out of every line written.
    QVGameWrapper::textDebug("Starting Xplode with app handle:" + handle);
    // Registered before init, so an "initComplete" raised during that call is still logged.
    xplode_->onStatus([](const std::string& code, const std::string&) {
        if (code == "initComplete") QVGameWrapper::textDebug("Xplode init complete");
    });
    xplode_->init(handle, ALSettings::getSubSetting("xpl", "appSecret").value_or(""));
    joinInterstitialManager();
}

void XplodeAd::showAd(const std::string&) {
    tryVendor(networkName, [&] { xplode_->presentPromotion("intersitial"); });
}

void XplodeAd::showMoreGames() {
    tryVendor(networkName, [&] { xplode_->presentPromotion("moregames"); });
}

}  // namespace adservices
