/*
 * Loads one interstitial at construction and joins the interstitial manager; a show request first
 * checks that it is ready, and a check or show that does not succeed asks for a backup.
 */
#include "adservices/LoopMeAd.h"

#include "adservices/AdapterSupport.h"
#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/QVGameWrapper.h"

namespace adservices {

using qvgamewrapper::QVGameWrapper;

LoopMeAd::LoopMeAd() : LoopMeAd(std::make_unique<extensions::LoopMeExtension>()) {}

LoopMeAd::LoopMeAd(std::unique_ptr<extensions::LoopMeExtension> front)
    : AdNetworkBase("appnext"), loopMe_(std::move(front)) {
    loopMe_->createInterstitial(qvgamewrapper::ALSettings::getSetting("loo").value_or(""));
    loopMe_->load();
    loopMe_->onStatus([](const std::string& code, const std::string&) {
        for (const char* event :
             {"loadSuccess", "loadFail", "show", "hide", "leaveApp", "clicked", "exitYes", "exitNo", "expired"})
            if (code == event) QVGameWrapper::textDebug("loopme event:" + code);
    });
    joinInterstitialManager();
}

void LoopMeAd::showAd(const std::string& location) {
    bool ready = false;
    // A failed check leaves ready false, so it ends like a plain "not ready". The base's showAd
    // runs only after the network's show went through, so a backed-up request never reaches it.
    if (!tryVendor(networkName, [&] { ready = loopMe_->isReady(); }) || !ready ||
        !tryVendor(networkName, [&] { loopMe_->show(); })) {
        requestBackupAd();
        return;
    }
    AdNetworkBase::showAd(location);
}

}  // namespace adservices
