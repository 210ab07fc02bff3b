/*
 * Shows an AppSponsor unit that was created and loaded during construction. showAd first asks
 * whether the unit is ready and presents it only then; status reports are just logged and trigger
 * no backup.
 */
#include "adservices/AppSponsorAd.h"

#include "adservices/AdapterSupport.h"
#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/QVGameWrapper.h"

namespace adservices {

using qvgamewrapper::QVGameWrapper;

AppSponsorAd::AppSponsorAd() : AppSponsorAd(std::make_unique<extensions::AppSponsorExtension>()) {}

AppSponsorAd::AppSponsorAd(std::unique_ptr<extensions::AppSponsorExtension> front)
    : AdNetworkBase("appsponsor"), appSponsor_(std::move(front)) {
    appSponsor_->createUnit(qvgamewrapper::ALSettings::getSetting("aps").value_or(""));
    appSponsor_->load();
    appSponsor_->onStatus([](const std::string& code, const std::string&) {
        for (const char* event : {"cached", "willAppear", "willDisappear", "loadFailed", "rewardEnd"})
            if (code == event) QVGameWrapper::textDebug("appsponsor event:" + code);
    });
    joinInterstitialManager();
}

void AppSponsorAd::showAd(const std::string& location) {
    bool ready = false;
    // ready starts false and is read only after a call that returned, so an error and a "not
    // ready" answer take the same path.
    if (!tryVendor(networkName, [&] { ready = appSponsor_->isReady(); }) || !ready) {
        requestBackupAd();
        return;
    }
    // The "Showing ad" line is written only once the unit is known to be ready.
    AdNetworkBase::showAd(location);
    if (!tryVendor(networkName, [&] { appSponsor_->present(); })) requestBackupAd();
}

}  // namespace adservices
