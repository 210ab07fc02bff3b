#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "adservices/IInterstitialAdManager.h"

namespace rt {
class RandomSource;
class URLLoader;
}  // namespace rt

namespace adservices {

class AdNetworkBase;

// The own interstitial manager. It keeps the registered interstitial adapters, asks the
// game-data service once for the networks' weights, decides for every request whether an
// advert is shown at all (a start-up skip count, the game services, the rating prompt, the
// e-mail opt-in, a device flag), chooses the network by the server's mode and weights, and
// walks a bounded chain of backups when the chosen network cannot show. Selected game states
// become automatic adverts. The game is never told how an interstitial ended.
//
// Until the weights reply has been read (and for good after a failed one) every choice by
// weight answers "admob", which resolves to an adapter of that name or else to the default
// adapter, the first ever registered.
class InterstitialAdManager final : public IInterstitialAdManager {
public:
    static constexpr const char* kWeightsCall = "network";
    // Weights replies longer than this are failed requests.
    static constexpr size_t kMaxReplyBytes = size_t{1} << 20;
    // A weight list stops growing at this many names.
    static constexpr size_t kMaxWeightListLength = 10'000;
    // A weight above this counts as this.
    static constexpr double kMaxWeight = 100;
    // Backups that may follow one request.
    static constexpr int kMaxBackups = 5;
    // Draws by weight in one backup step before the positional fall-back.
    static constexpr int kMaxBackupDraws = 100;

    // Sends the weights request and reads the skip settings "ask" and "qui". Every draw comes
    // from `random`; by default the run's (the event loop's).
    explicit InterstitialAdManager(std::shared_ptr<rt::RandomSource> random = nullptr);
    ~InterstitialAdManager() override;
    InterstitialAdManager(const InterstitialAdManager&) = delete;
    InterstitialAdManager& operator=(const InterstitialAdManager&) = delete;

    void showAd(const std::string& location, bool forcedView = false) override;
    void receiveGameState(const std::string& gameState) override;
    void gameEnd() override {}
    void includeAdProvider(std::shared_ptr<AdNetworkBase> adProvider) override;
    void showBackupAd() override;

    // Reshuffles the adapters and asks the first one that offers a more-games promotion.
    bool isSupportsMoreGames();
    void showMoreGames();

    // A network name by weight; none when the server named no mode or an empty list was drawn.
    std::optional<std::string> selectNetwork();
    // The first adapter in list order with that name, else the default adapter.
    std::shared_ptr<AdNetworkBase> getNetworkByName(const std::optional<std::string>& name) const;

    // Names of the networks that failed for the latest request.
    std::vector<std::string> failedNetworks;

    const std::vector<std::shared_ptr<AdNetworkBase>>& adProviders() const { return adProviders_; }
    const std::shared_ptr<AdNetworkBase>& defaultProvider() const { return defaultProvider_; }
    const std::optional<std::string>& networkMode() const { return networkMode_; }
    bool weightsReady() const { return weightsReady_; }
    bool usePackageWeights() const { return usePackageWeights_; }
    bool useDefaultWeights() const { return useDefaultWeights_; }
    const std::vector<std::string>& privateWeights() const { return privateWeights_; }
    const std::vector<std::string>& defaultWeights() const { return defaultWeights_; }
    double adSkipCount() const { return adSkipCount_; }
    double adCount() const { return adCount_; }
    const std::string& lastLocation() const { return lastLocation_; }
    const std::shared_ptr<AdNetworkBase>& currentNetwork() const { return currentNetwork_; }
    int backupCount() const { return backupCount_; }

private:
    void requestWeights();
    void weightsFailed(const std::string& why);
    void readWeights(const std::string& text);
    std::vector<std::string> buildWeights(const nlohmann::json& entries) const;
    bool registered(const std::string& name) const;
    // Reshuffles the list; the first adapter that offers more games, or none.
    std::shared_ptr<AdNetworkBase> moreGamesProvider();
    size_t drawIndex(size_t length);
    // The gates of a request that come after the skip count; false ends the request.
    bool gameServicesAllow(bool forcedView);
    bool ratingPromptAllows();
    bool emailOptInAllows();
    bool deviceFlagAllows();

    std::shared_ptr<rt::RandomSource> random_;
    std::shared_ptr<rt::URLLoader> loader_;
    // Expires with the manager, so a failure posted to the loop can tell.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);

    std::vector<std::shared_ptr<AdNetworkBase>> adProviders_;
    std::shared_ptr<AdNetworkBase> defaultProvider_;
    std::optional<std::string> networkMode_ = "admob";
    bool weightsReady_ = false;
    bool usePackageWeights_ = false;
    std::vector<std::string> privateWeights_;
    bool useDefaultWeights_ = false;
    std::vector<std::string> defaultWeights_;
    double adSkipCount_ = 0;
    double adCount_ = 0;
    std::string lastLocation_;
    std::shared_ptr<AdNetworkBase> currentNetwork_;
    int backupCount_ = 0;
};

}  // namespace adservices
