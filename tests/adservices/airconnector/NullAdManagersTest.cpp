#include <functional>

#include "adservices/airconnector/NullAdManagers.h"
#include "tests/adservices/airconnector/PlexarFixture.h"

namespace adservices::airconnector::testing {
namespace {

using NullAdManagersTest = PlexarFixture;

struct NullRow {
    const char* name;
    // Takes both managers so that one table can cover them; a row uses the one it needs.
    std::function<void(NullInterstitialAdManager&, NullRewardAdManager&)> call;
    // The complete list expected, so an empty one demands silence.
    Lines messages;
};

TEST_F(NullAdManagersTest, RequestsAreAnsweredWithTheirFailureAndEverythingElseIsSilent) {
    using I = NullInterstitialAdManager;
    using R = NullRewardAdManager;
    // Opting in counts as a request and gets the failure; opting out asks for nothing and gets no
    // answer.
    const NullRow rows[] = {
        {"showAd", [](I& i, R&) { i.showAd("level_end"); }, {"interstitialFailed"}},
        {"showAd forced", [](I& i, R&) { i.showAd("", true); }, {"interstitialFailed"}},
        {"requestRewardedVideo", [](I&, R& r) { r.requestRewardedVideo(); }, {"rewardVideoFail"}},
        {"requestRewardedVideoFiltered", [](I&, R& r) { r.requestRewardedVideoFiltered("standard", "secondNeutral"); },
         {"rewardVideoFail"}},
        {"customOptIn true", [](I&, R& r) { r.customOptIn(true); }, {"rewardVideoFail"}},
        {"customOptInFiltered true", [](I&, R& r) { r.customOptInFiltered(true, std::nullopt); }, {"rewardVideoFail"}},
        {"customOptIn false", [](I&, R& r) { r.customOptIn(false); }, {}},
        {"customOptInFiltered false", [](I&, R& r) { r.customOptInFiltered(false, "x"); }, {}},
        {"the rest",
         [](I& i, R& r) {
             i.receiveGameState("playing");
             i.gameEnd();
             i.showBackupAd();
             i.includeAdProvider(nullptr);
             r.pause();
             r.resume();
             r.supplyRewardUI(rt::Value());
             r.listenForCurrencyEvent(rt::Value());
             r.showCurrencyOffer();
             r.includeAdProvider(nullptr);
             // Even a direct report of success or failure sends nothing. These calls can share one
             // row because a message from any of them would make the list non-empty.
             r.videoSuccess();
             r.videoFail();
         },
         {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        NullInterstitialAdManager interstitials;
        NullRewardAdManager rewards;
        // Drops the previous row's messages, which would otherwise be counted again.
        messages.clear();
        row.call(interstitials, rewards);
        // No frame runs between the call and this check, so the answer has to come within the call
        // itself.
        EXPECT_EQ(messages, row.messages);
    }
}

TEST_F(NullAdManagersTest, NoVideoIsEverAvailable) {
    NullRewardAdManager rewards;
    for (const char* type : {"achievement", "help", "standard", "replace"}) {
        EXPECT_FALSE(rewards.isRewardedVideoAvailable(type, "T", "replace", "replace")) << type;
        EXPECT_FALSE(rewards.isRewardedVideoAvailableFiltered(type, "firstNeutral")) << type;
        // The filter makes no difference, whether it is given or absent.
        EXPECT_FALSE(rewards.isRewardedVideoAvailableFiltered(type, std::nullopt)) << type;
    }
    // Asking about availability is not a request, so it must not send the failure message.
    EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace adservices::airconnector::testing
