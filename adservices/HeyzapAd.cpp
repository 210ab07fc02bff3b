/*
 * Forwards interstitial requests to Heyzap's front and turns its "failed" reports into backup
 * requests. Construction starts the front, listens to its status and then joins the interstitial
 * manager.
 */
#include "adservices/HeyzapAd.h"

#include "adservices/AdapterSupport.h"
#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/QVGameWrapper.h"

namespace adservices {

using qvgamewrapper::QVGameWrapper;

HeyzapAd::HeyzapAd() : HeyzapAd(std::make_unique<extensions::HeyzapExtension>()) {}

HeyzapAd::HeyzapAd(std::unique_ptr<extensions::HeyzapExtension> front)
    : AdNetworkBase("heyzap"), heyzap_(std::move(front)) {
    heyzap_->start(qvgamewrapper::ALSettings::getSetting("zap").value_or(""));
    heyzap_->onStatus([](const std::string& code, const std::string&) {
        if (code == "failed") {
            QVGameWrapper::textDebug("heyzap ad failed to show");
            requestBackupAd();
        } else if (code == "fetch_failed") {
            QVGameWrapper::textDebug("heyzap ad fetch failed");
        }
    });
    joinInterstitialManager();
}

void HeyzapAd::showAd(const std::string& location) {
    // The base hears of a request once Heyzap has taken it. When the vendor call itself fails, a
    // backup is asked for and the base is not told.
    if (!tryVendor(networkName, [&] { heyzap_->showInterstitial(); })) {
        requestBackupAd();
        return;
    }
    AdNetworkBase::showAd(location);
}

}  // namespace adservices
