#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "adservices/IRewardAdManager.h"
#include "runtime/core/EventLoop.h"
#include "runtime/dynamic/Value.h"

namespace rt {
class DisplayObject;
class DisplayObjectContainer;
class Loader;
class Stage;
class TextField;
class URLLoader;
}  // namespace rt

namespace adservices {

class AdNetworkBase;

// The own rewarded-video manager. It keeps the registered rewarded adapters, answers
// availability by walking a fixed priority list of network names, runs an opt-in before the
// video (the game's own opt-in function, the wrapper's brand opt-in overlay, or the network's
// own screens), starts the video on the chosen adapter and turns the adapter's report into an
// outcome message to the game and, unless the game has an opt-in of its own, into a success or
// failure overlay that closes itself after kCloseDelayMs. While one of its overlays shows, a
// game drawn by the GPU display framework takes no touches.
//
// The three overlays are display modules loaded once at construction ("brandOptIn-",
// "rewardSuccess-", "rewardFailure-" with "l" or "p" and the module extension), found through
// FileStorage so a downloaded copy replaces the packaged one. Their named children are found
// along the chain of first children: text fields take the texts, clips become the buttons.
// A module that is missing or whose root is no display container stays missing; every path
// still answers the game and never leaves input blocked.
class RewardAdManager final : public IRewardAdManager {
public:
    static constexpr double kCloseDelayMs = 10000;
    static constexpr const char* kOrderCall = "getRewardedAdOrder";
    // Order replies longer than this are failed requests.
    static constexpr size_t kMaxReplyBytes = size_t{64} << 10;
    // Names read from an order reply, at most.
    static constexpr size_t kMaxOrderNames = 100;
    // The design frame the overlays are drawn for (landscape; portrait swaps the sides).
    static constexpr double kDesignLongSide = 1024;
    static constexpr double kDesignShortSide = 600;

    static constexpr const char* kOptInModule = "brandOptIn-";
    static constexpr const char* kSuccessModule = "rewardSuccess-";
    static constexpr const char* kFailureModule = "rewardFailure-";

    // The stage the overlays show on; by default the wrapper root's stage at the time of use.
    using StageSource = std::function<rt::Stage*()>;

    // Starts loading the three overlays (failure, success, opt-in) and sends the order request.
    explicit RewardAdManager(StageSource stage = {});
    ~RewardAdManager() override;
    RewardAdManager(const RewardAdManager&) = delete;
    RewardAdManager& operator=(const RewardAdManager&) = delete;

    bool isRewardedVideoAvailable(const std::string& videoType, const std::string& videoTitle,
                                  const std::string& bonusOffer, const std::string& bonusConfirmation) override;
    bool isRewardedVideoAvailableFiltered(const std::string&, const std::optional<std::string>&) override {
        return false;
    }
    void pause() override;
    void resume() override;
    void requestRewardedVideo() override;
    void requestRewardedVideoFiltered(const std::string&, const std::optional<std::string>&) override {}
    void supplyRewardUI(const rt::Value& showFunction) override;
    void listenForCurrencyEvent(const rt::Value&) override {}
    void customOptIn(bool optIn) override;
    void customOptInFiltered(bool, const std::optional<std::string>&) override {}
    void includeAdProvider(std::shared_ptr<AdNetworkBase> adProvider) override;
    void showCurrencyOffer() override {}
    void videoSuccess() override;
    void videoFail() override;

    // The player's choices in the opt-in overlay and the overlays' close buttons (what their
    // buttons run).
    void userOptIn();
    void userCancel();
    void closeConfirmation();
    void closeFailure();

    // The networks in the order they are tried; it never changes.
    const std::vector<std::string> rewardedAdPriorityList{"mediabrix", "hyprmx",   "supersonic",
                                                          "inmobi",    "adcolony", "testRewardVideoAd"};

    const std::vector<std::shared_ptr<AdNetworkBase>>& adProviders() const { return adProviders_; }
    const std::shared_ptr<AdNetworkBase>& rewardedVideoProvider() const { return rewardedVideoProvider_; }
    const std::string& videoType() const { return videoType_; }
    const std::string& videoTitle() const { return videoTitle_; }
    const std::string& bonusOffer() const { return bonusOffer_; }
    const std::string& bonusConfirmation() const { return bonusConfirmation_; }
    const std::shared_ptr<rt::DisplayObjectContainer>& optInOverlay() const { return optInOverlay_; }
    const std::shared_ptr<rt::DisplayObjectContainer>& rewardSuccessOverlay() const { return rewardSuccessOverlay_; }
    const std::shared_ptr<rt::DisplayObjectContainer>& rewardFailureOverlay() const { return rewardFailureOverlay_; }
    const std::shared_ptr<rt::TextField>& titleTextField() const { return titleTextField_; }
    const std::shared_ptr<rt::TextField>& rewardTextField() const { return rewardTextField_; }
    const std::shared_ptr<rt::TextField>& finalRewardText() const { return finalRewardText_; }
    // Whether all three module loads have ended, loaded or failed.
    bool overlaysSettled() const { return pendingLoads_ == 0; }
    // The order the server's reply named, once read.
    const std::vector<std::string>& serverOrder() const { return serverOrder_; }

private:
    enum class Overlay { OptIn, Success, Failure };

    void loadOverlay(Overlay which, const std::string& baseName);
    void overlayLoaded(Overlay which, const std::shared_ptr<rt::DisplayObject>& root);
    void findChildren(rt::DisplayObjectContainer& container);
    void bindChild(const std::shared_ptr<rt::DisplayObject>& child);
    void bindButton(const std::shared_ptr<rt::DisplayObject>& child, const std::string& label, void (RewardAdManager::*action)());
    void requestOrder();
    void readOrder(const std::string& text);
    void orderFailed(const std::string& why);

    void updateText();
    void chooseProvider();
    void showOptIn();
    void startVideo();
    // The common steps of both outcomes.
    void outcome(const char* message, const std::shared_ptr<rt::DisplayObjectContainer>& overlay);
    void closeOverlay(const std::shared_ptr<rt::DisplayObjectContainer>& overlay);
    void closeTimerFired();
    void scale(rt::DisplayObjectContainer& overlay);
    bool showing(const std::shared_ptr<rt::DisplayObjectContainer>& overlay);
    bool hasOptInFunction() const { return showOptInFunction_.isFunction(); }
    rt::Stage* stage();

    StageSource stageSource_;
    rt::Stage* stage_ = nullptr;
    // Expires with the manager, so work posted to the loop can tell.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);

    std::vector<std::shared_ptr<AdNetworkBase>> adProviders_;
    std::shared_ptr<AdNetworkBase> rewardedVideoProvider_;
    rt::Value showOptInFunction_;
    std::string videoType_;
    std::string videoTitle_ = "initial";
    std::string bonusOffer_ = "initial";
    std::string bonusConfirmation_ = "initial";
    // The network the wrapper's opt-in was last shown for: claim and cancel name it even once
    // the choice is cleared.
    std::string optInNetwork_ = "none";

    std::shared_ptr<rt::DisplayObjectContainer> optInOverlay_;
    std::shared_ptr<rt::DisplayObjectContainer> rewardSuccessOverlay_;
    std::shared_ptr<rt::DisplayObjectContainer> rewardFailureOverlay_;
    std::shared_ptr<rt::TextField> titleTextField_;
    std::shared_ptr<rt::TextField> rewardTextField_;
    std::shared_ptr<rt::TextField> finalRewardText_;

    std::vector<std::shared_ptr<rt::Loader>> loaders_;
    int pendingLoads_ = 0;
    std::shared_ptr<rt::URLLoader> orderLoader_;
    std::vector<std::string> serverOrder_;
    std::vector<rt::EventLoop::Id> closeTimers_;
};

}  // namespace adservices
