#pragma once
#include <memory>
#include <string>

namespace adservices {

class AdNetworkBase;

// The interstitial manager as the rest of the application reaches it: full-screen adverts
// asked for by location, and the game states that let it time its own adverts.
class IInterstitialAdManager {
public:
    virtual ~IInterstitialAdManager() = default;
    // `forced` shows the advert even when the game services ask to suppress adverts.
    virtual void showAd(const std::string& location, bool forced = false) = 0;
    // A game-state name: "main_menu", "level_select", "playing", "level_end", "game_end",
    // "more_games".
    virtual void receiveGameState(const std::string& gameState) = 0;
    // The game reached its end; comes before that state's receiveGameState.
    virtual void gameEnd() = 0;
    // An interstitial adapter joins; the manager keeps it for the life of the application.
    // A manager that does not mediate between adapters (the connector's) ignores it.
    virtual void includeAdProvider(std::shared_ptr<AdNetworkBase> /*adapter*/) {}
    // The adapter that was asked to show cannot (it failed, or had nothing ready): choose
    // another. Ignored by a manager that does not mediate.
    virtual void showBackupAd() {}
};

}  // namespace adservices
