#pragma once
#include <memory>
#include <string>

#include "adservices/AdNetworkBase.h"
#include "adservices/extensions/MediaBrixExtension.h"
#include "qvgamewrapper/ServiceAddresses.h"
#include "runtime/core/Timer.h"
#include "runtime/events/EventDispatcher.h"

namespace rt {
class DynamicObject;
class NativeApplication;
}  // namespace rt

namespace adservices {

// MediaBrix's rewarded videos. The network brings its own opt-in and video screens, so the
// rewarded-video manager shows no opt-in for it, and the outcome goes straight to the game
// ("rewardVideoComplete" or "rewardVideoFail"), with no success or failure overlay.
//
// Two zones: rewards ("achievement" videos) and rescue ("help" videos). Setting "mbr" chooses
// which of them are preloaded ("mode": "rewards", "rescue" or "both") and the texts handed to
// the network with every load of a zone; a query's title and offer change the rewards texts
// for the next load only. A rewards zone without video is loaded again by a one-shot retry
// timer; the application's focus pauses and resumes the network and its exit ends it.
//
// Start-up makes the adapter, which joins the rewarded-video manager, and then calls init().
class MediaBrixAd final : public AdNetworkBase {
public:
    static constexpr const char* kNetworkName = "mediabrix";
    static constexpr double kRetryDelayMs = 120000;
    static constexpr const char* kRewardsZone = "Android_Rewards";
    static constexpr const char* kRescueZone = "Android_Rescue";
    // The service address of the manifest host; the base address is it + kManifestPath.
    static constexpr const char* kManifestService = qvgamewrapper::ServiceAddresses::kMediaBrixManifest;
    static constexpr const char* kManifestPath = "/manifest/";

    MediaBrixAd();
    ~MediaBrixAd() override;

    // Reads setting "mbr", fills the two text objects, follows the application's focus and exit
    // and initialises the network, which then reports "onStarted".
    void init();

    bool includesRewardUI() override { return true; }
    bool isRewardedVideoAvailable(const std::string& videoType, const std::string& videoTitle,
                                  const std::string& bonusOffer, const std::string& bonusConfirmation) override;
    // Shows the zone of the latest query. A zone that is not ready, or a network that fails to
    // show it, answers the game with "rewardVideoFail".
    void showRewardedVideo() override;

    const std::string& appID() const { return appID_; }
    const std::string& baseURL() const { return baseURL_; }
    const std::string& supportMode() const { return supportMode_; }
    const std::string& currentMode() const { return currentMode_; }
    const std::string& achievementText() const { return achievementText_; }
    const std::string& rewardText() const { return rewardText_; }
    const std::string& rescueTitle() const { return rescueTitle_; }
    const std::string& rescueText() const { return rescueText_; }
    bool isReadyRewards() const { return isReadyRewards_; }
    bool isReadyViews() const { return isReadyViews_; }
    bool retrying() const { return retryTimer_.running(); }

private:
    // The front is opened before the base, so a missing vendor stops construction first.
    explicit MediaBrixAd(std::unique_ptr<extensions::MediaBrixExtension> front);

    void readSetting();
    void setVars();
    void loadRewards();
    void loadRescue();
    // Runs calls of the network that arrive outside the game's calls (loads, focus, exit): a
    // failing one writes a debug line and is dropped.
    void vendor(const std::string& what, const std::function<void()>& calls);

    void onStatus(const std::string& code, const std::string& level);
    void onStarted(const std::string& status);
    void onAdReady(const std::string& zone);
    void onAdRewardConfirmation(const std::string& zone);
    void onAdClosed(const std::string& zone);
    void onAdUnavailable(const std::string& zone);
    void onRetryTimer();
    void onDeactivate();
    void onActivate();
    void onExiting();
    void listenForLifecycle();
    void stopListening();

    std::unique_ptr<extensions::MediaBrixExtension> mediaBrix_;
    std::string appID_;
    std::string baseURL_;
    std::string adZoneRewards_ = kRewardsZone;
    std::string adZoneViews_ = kRescueZone;
    bool isReadyRewards_ = false;
    bool isReadyViews_ = false;
    bool rewardRewards_ = false;
    bool rewardViews_ = false;
    std::string achievementText_ = "Level Complete!";
    std::string rewardText_ = "Unlock Next Level For Free!";
    std::string rescueTitle_ = "Title";
    std::string rescueText_ = "Unlock to keep playing!";
    std::string supportMode_ = "rewards";
    std::string currentMode_;
    rt::Timer retryTimer_;
    std::shared_ptr<rt::DynamicObject> mbVars_;
    std::shared_ptr<rt::DynamicObject> mbRescueVars_;

    // The application whose focus and exit events are followed, with the listeners' handles.
    std::weak_ptr<rt::NativeApplication> app_;
    rt::ListenerHandle onActivate_{}, onDeactivate_{}, onExiting_{};
};

}  // namespace adservices
