/*
 * Gives the adapters one way to guard vendor calls and to report outcomes. Each reporting function
 * reads its manager or controller from QVGameWrapper when called, so it reaches the one in place
 * at that moment.
 */
#include "adservices/AdapterSupport.h"

#include <exception>

#include "adservices/IInterstitialAdManager.h"
#include "adservices/IRewardAdManager.h"
#include "qvgamewrapper/AppController.h"
#include "qvgamewrapper/QVGameWrapper.h"
#include "runtime/core/Trace.h"

namespace adservices {

using qvgamewrapper::QVGameWrapper;

// True means only that the calls returned without an error, not that an ad appeared. Exceptions
// not derived from std::exception pass through to the caller.
bool tryVendor(const std::string& networkName, const std::function<void()>& calls) {
    try {
        calls();
        return true;
    } catch (const std::exception& e) {
        QVGameWrapper::textDebug(networkName + " could not show an ad: " + e.what());
    }
    return false;
}

void requestBackupAd() {
    // Without a manager the request is dropped silently.
    if (auto manager = QVGameWrapper::interstitialAdManager) manager->showBackupAd();
}

void reportVideoSuccess() {
    if (auto manager = QVGameWrapper::rewardAdManager) manager->videoSuccess();
}

void reportVideoFail() {
    if (auto manager = QVGameWrapper::rewardAdManager) manager->videoFail();
}

void notifyGame(const std::string& message) {
    if (auto controller = QVGameWrapper::appController)
        controller->notifyGame(message);
    else
        rt::Trace::trace("[adservices] no game to tell " + message);
}

}  // namespace adservices
