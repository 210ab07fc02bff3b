/*
 * Forwards interstitial requests to the shared connector and translates its dismissal and failure
 * reports into game messages. showAd itself sends the game nothing; the outcome arrives separately
 * through the event methods.
 */
#include "adservices/airconnector/InterstitialAdManagerPlexar.h"

#include "adservices/AdapterSupport.h"
#include "adservices/airconnector/Plexar.h"
#include "qvgamewrapper/GameWrapper.h"
#include "qvgamewrapper/QVGameWrapper.h"

namespace adservices::airconnector {

using qvgamewrapper::GameWrapper;
using qvgamewrapper::QVGameWrapper;

InterstitialAdManagerPlexar::InterstitialAdManagerPlexar() {
    QVGameWrapper::textDebug("InterstitialAdManagerPlexar:: constructor");
    // Shared ownership keeps the connector alive for this manager even after Plexar::reset drops
    // the static instance.
    plexar_ = Plexar::getInstance();
}

void InterstitialAdManagerPlexar::showAd(const std::string&, bool) {
    QVGameWrapper::textDebug("InterstitialAdManagerPlexar:: showAd");
    plexar_->showInterstitialAd();
}

void InterstitialAdManagerPlexar::onInterstitialAdDismissed(rt::Event&) {
    QVGameWrapper::textDebug("InterstitialAdManagerPlexar:: onInterstitialAdDismissed");
    notifyGame(GameWrapper::CMD_INTERSTITIAL_DISMISSED);
}

void InterstitialAdManagerPlexar::onInterstitialAdFailed(rt::Event&) {
    QVGameWrapper::textDebug("InterstitialAdManagerPlexar:: onInterstitialAdFailed");
    notifyGame(GameWrapper::CMD_INTERSTITIAL_FAILED);
}

}  // namespace adservices::airconnector
