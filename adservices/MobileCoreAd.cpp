/*
 * Initialises the network at construction and joins the interstitial manager. A show can fail at
 * once, through tryVendor, or later, through a status report, and both ways ask for a backup. Game
 * states drive the Stickeez apart from the show requests.
 */
#include "adservices/MobileCoreAd.h"

#include "adservices/AdapterSupport.h"
#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/QVGameWrapper.h"

namespace adservices {

namespace {
constexpr int kDebugLogLevel = 0;
constexpr int kAllAdUnits = 10;
}  // namespace

MobileCoreAd::MobileCoreAd() : MobileCoreAd(std::make_unique<extensions::MobileCoreExtension>()) {}

MobileCoreAd::MobileCoreAd(std::unique_ptr<extensions::MobileCoreExtension> front)
    : AdNetworkBase("mobilecore"), mobileCore_(std::move(front)) {
    mobileCore_->init(qvgamewrapper::ALSettings::getSetting("mco").value_or(""), kDebugLogLevel, kAllAdUnits);
    mobileCore_->onStatus([](const std::string&, const std::string& level) {
        if (level != "OFFERWALL_SHOW_ERROR") return;
        qvgamewrapper::QVGameWrapper::textDebug("mobilecore failed to show the offer wall");
        requestBackupAd();
    });
    joinInterstitialManager();
}

void MobileCoreAd::showAd(const std::string& location) {
    // Runs before the network is asked, so the base also sees requests that fail and are backed
    // up.
    AdNetworkBase::showAd(location);
    if (!tryVendor(networkName, [&] { mobileCore_->showOfferWall(); })) requestBackupAd();
}

void MobileCoreAd::receiveGameState(const std::string& gameState) {
    // The game's state report is not the place for a vendor failure to surface.
    tryVendor(networkName, [&] {
        if (gameState == "game_end") {
            mobileCore_->showStickeez();
        } else if (mobileCore_->areStickeezShowing()) {
            // Any state other than "game_end" comes here, but the hide is sent only while
            // something is showing.
            mobileCore_->hideStickeez();
        }
    });
}

}  // namespace adservices
