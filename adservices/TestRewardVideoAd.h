#pragma once
#include <string>

#include "adservices/AdNetworkBase.h"

namespace adservices {

// Stands in for a rewarded network so the whole rewarded flow runs without one. It is always
// available; its "video" is the promotion overlays registered for kTestingLocation, whose
// buttons run the verbs "rewardedVideoSuccess" and "rewardedVideoFail" and so report to the
// rewarded-video manager as a real network would. It shows no screens of its own, so the
// manager's opt-in (or the game's) comes first. It joins only the rewarded-video manager.
class TestRewardVideoAd final : public AdNetworkBase {
public:
    static constexpr const char* kNetworkName = "testRewardVideoAd";
    static constexpr const char* kTestingLocation = "rewardedVideoTesting";

    TestRewardVideoAd();

    bool isRewardedVideoAvailable(const std::string& videoType, const std::string& videoTitle,
                                  const std::string& bonusOffer, const std::string& bonusConfirmation) override;
    void showRewardedVideo() override;
};

}  // namespace adservices
