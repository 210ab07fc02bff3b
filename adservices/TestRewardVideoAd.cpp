/*
 * Provides a rewarded adapter that needs no vendor: it joins the manager on construction and hands
 * each show request to the overlay manager.
 */
#include "adservices/TestRewardVideoAd.h"

#include "qvgamewrapper/QVGameWrapper.h"
#include "qvgamewrapper/overlays/OverlayManager.h"

namespace adservices {

TestRewardVideoAd::TestRewardVideoAd() : AdNetworkBase(kNetworkName) {
    qvgamewrapper::QVGameWrapper::textDebug("Created Test Reward Video Ad");
    joinRewardManager();
    supportsRewardedVideo = true;
}

bool TestRewardVideoAd::isRewardedVideoAvailable(const std::string&, const std::string&, const std::string&,
                                                 const std::string&) {
    return true;
}

// No outcome is reported from this call, unlike adapters that report a failed start themselves.
void TestRewardVideoAd::showRewardedVideo() {
    qvgamewrapper::overlays::OverlayManager::checkOverlaysWithGameLocation(kTestingLocation);
}

}  // namespace adservices
