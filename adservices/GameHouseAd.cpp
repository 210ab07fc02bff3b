/*
 * Presents GameHouse interstitials and reads the outcome from the text that present returns.
 * Backups are decided in showAd alone, from a raised error or from that text; status events are
 * only logged.
 */
#include "adservices/GameHouseAd.h"

#include "adservices/AdapterSupport.h"
#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/QVGameWrapper.h"

namespace adservices {

using qvgamewrapper::QVGameWrapper;

GameHouseAd::GameHouseAd() : GameHouseAd(std::make_unique<extensions::GameHouseExtension>()) {}

GameHouseAd::GameHouseAd(std::unique_ptr<extensions::GameHouseExtension> front)
    : AdNetworkBase("gamehouse"), gameHouse_(std::move(front)) {
    // Without support construction ends here: nothing is created and no join is queued, so the
    // interstitial manager is not given this adapter.
    if (!gameHouse_->isSupported()) return;
    gameHouse_->create(qvgamewrapper::ALSettings::getSetting("gho").value_or(""));
    gameHouse_->onStatus([](const std::string& code, const std::string& level) {
        for (const char* event : {"adReceived", "adFailed", "adOpened", "adClosed", "leaveApplication"})
            if (code == event) QVGameWrapper::textDebug("gamehouse " + code + ":" + level);
    });
    gameHouse_->beginRequestingInterstitials();
    joinInterstitialManager();
}

void GameHouseAd::showAd(const std::string& location) {
    AdNetworkBase::showAd(location);
    std::string result;
    if (!tryVendor(networkName, [&] { result = gameHouse_->present("interstitial"); })) {
        requestBackupAd();
        return;
    }
    QVGameWrapper::textDebug("gamehouse present result:" + result);
    // The match is exact: any text other than "Presented", an empty one included, asks for a
    // backup.
    if (result != "Presented") requestBackupAd();
}

}  // namespace adservices
