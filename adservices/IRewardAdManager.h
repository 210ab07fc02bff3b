#pragma once
#include <memory>
#include <optional>
#include <string>

#include "runtime/dynamic/Value.h"

namespace adservices {

class AdNetworkBase;

// The rewarded-video manager as the game host reaches it. Video types are "achievement",
// "help", "standard" or "replace" (none named); "replace" in a text stands for the default
// text. A filter names one of the connector's ad filters; none when the game gives none.
class IRewardAdManager {
public:
    virtual ~IRewardAdManager() = default;
    // Whether a video can be offered now; records the type and texts for the next request.
    virtual bool isRewardedVideoAvailable(const std::string& videoType, const std::string& videoTitle,
                                          const std::string& bonusOffer, const std::string& bonusConfirmation) = 0;
    virtual bool isRewardedVideoAvailableFiltered(const std::string& videoType,
                                                  const std::optional<std::string>& filterName) = 0;
    // The game asked to pause or resume.
    virtual void pause() = 0;
    virtual void resume() = 0;
    // Runs the offer for the type of the last availability query: an opt-in, then the video.
    virtual void requestRewardedVideo() = 0;
    virtual void requestRewardedVideoFiltered(const std::string& videoType,
                                              const std::optional<std::string>& filterName) = 0;
    // The game's own opt-in screen, called with the video type and title in place of the
    // manager's; the game answers with customOptIn.
    virtual void supplyRewardUI(const rt::Value& showFunction) = 0;
    // Receives each granted currency amount as an integer.
    virtual void listenForCurrencyEvent(const rt::Value& currencyFunction) = 0;
    virtual void customOptIn(bool optIn) = 0;
    virtual void customOptInFiltered(bool optIn, const std::optional<std::string>& filterName) = 0;
    // A rewarded adapter joins; the manager keeps it for the life of the application. A
    // manager that hands the videos to the connector ignores it.
    virtual void includeAdProvider(std::shared_ptr<AdNetworkBase> /*adapter*/) {}
    virtual void showCurrencyOffer() = 0;
    // Outcomes reported by the adapters and the overlay verbs "rewardedVideoSuccess" and
    // "rewardedVideoFail"; a manager that takes none ignores them.
    virtual void videoSuccess() {}
    virtual void videoFail() {}
};

// A rewarded-video manager that also follows the game states (the connector's manager does);
// the game-state fan-out hands them on while setting "vnx" is present.
class IGameStateReporter {
public:
    virtual ~IGameStateReporter() = default;
    virtual void reportGameState(const std::string& gameState) = 0;
};

}  // namespace adservices
