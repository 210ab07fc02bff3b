#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "adservices/IRewardAdManager.h"
#include "runtime/dynamic/Value.h"

namespace rt {
class Event;
class EventDispatcher;
}  // namespace rt

namespace adservices::airconnector {

class Plexar;

// The rewarded-video manager while setting "vnx" is present. It chooses no network: it
// configures the connector's success, helper and neutral ads from the sub-keys of "vnx", keeps
// one readiness flag per kind (two for the neutral ads, by filter), lets the game show its own
// opt-in, turns the connector's outcome reports into messages to the game, routes the
// connector's interstitial reports to the connector's interstitial manager and passes the
// game states on. Video types map to kinds: "achievement" to success ads, "help" to helper
// ads, "standard" to neutral ads; any other type matches none.
//
// Outcomes are not matched to requests: a dismissal answers "rewardVideoDismissed" when any
// reward was granted since the last request, else "rewardVideoFail".
class RewardAdManagerPlexar final : public IRewardAdManager, public IGameStateReporter {
public:
    static constexpr const char* REWARD_VIDEO_ACHIEVEMENT = "achievement";
    static constexpr const char* REWARD_VIDEO_HELP = "help";
    static constexpr const char* REWARD_VIDEO_STANDARD = "standard";
    static constexpr const char* FIRST_NEUTRAL = "firstNeutral";
    static constexpr const char* SECOND_NEUTRAL = "secondNeutral";
    // The achievement that opens the connector's currency offer.
    static constexpr const char* OFFER_WALL = "offer_wall";

    // Takes the connector, runs the set-up calls and hands the connector its event target.
    // The interstitial manager in QVGameWrapper must already be the connector's.
    RewardAdManagerPlexar();
    ~RewardAdManagerPlexar() override;

    bool isRewardedVideoAvailable(const std::string& videoType, const std::string& videoTitle,
                                  const std::string& bonusOffer, const std::string& bonusConfirmation) override;
    bool isRewardedVideoAvailableFiltered(const std::string& videoType,
                                          const std::optional<std::string>& filterName) override;
    void pause() override {}
    void resume() override {}
    void requestRewardedVideo() override;
    void requestRewardedVideoFiltered(const std::string& videoType,
                                      const std::optional<std::string>& filterName) override;
    void supplyRewardUI(const rt::Value& showFunction) override;
    void listenForCurrencyEvent(const rt::Value& currencyFunction) override;
    void customOptIn(bool optIn) override;
    void customOptInFiltered(bool optIn, const std::optional<std::string>& filterName) override;
    void showCurrencyOffer() override;

    // Each game state becomes a screen of the connector, overlays allowed.
    void reportGameState(const std::string& state) override;
    void registerForNotifications();

    // The currency report's amount: its leading digits (with an optional sign) as a 32-bit
    // whole number; none without leading digits or beyond the 32-bit range.
    static std::optional<int32_t> currencyAmount(const std::string& param);

private:
    enum class Kind { Success, Helper, Neutral };
    static std::optional<Kind> kindOf(const std::string& videoType);

    void setUp();
    void attachListeners();
    void onCurrencyGranted(rt::Event& event);
    void granted(const std::string& word);
    void dismissed(const std::string& word);
    void failed(const std::string& word);

    bool& readyFlag(Kind kind, const std::optional<std::string>& filter);
    std::optional<std::string> networkName(Kind kind, const std::optional<std::string>& filter) const;
    bool providesGUI(Kind kind, const std::optional<std::string>& filter) const;
    // Shows the kind's ad with its tag and the filter and clears the flag of what was shown.
    void show(Kind kind, const std::optional<std::string>& filter);
    // The game's opt-in, with the opt-in tracking under the network name.
    void showCustomOptIn(const std::optional<std::string>& name);

    std::shared_ptr<Plexar> plexar_;
    std::shared_ptr<rt::EventDispatcher> eventDispatcher_;
    bool readyReward_ = false;
    bool readyHelp_ = false;
    bool readyStandard_ = false;
    bool readyStandard2_ = false;
    rt::Value customUIFunction_;
    rt::Value currencyFunction_;
    std::string currentVideoType_;
    std::string currentVideoTitle_;
    std::optional<std::string> currentProvider_;
    bool rewardGranted_ = false;
};

}  // namespace adservices::airconnector
