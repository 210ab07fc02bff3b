#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace adservices {

// One ad network as the managers see it: its name and the nine operations a manager may ask
// of it. The base answers as a network that offers nothing: no rewarded video, no reward
// screen of its own, no more-games promotion. Each adapter wraps one network, reads its own
// settings in its constructor and joins one or both managers at the end of it.
//
// Adapters are made with create<T>(): the managers keep them alive, so the maker keeps no
// reference. The joins an adapter asks for in its constructor take effect, in the order asked,
// once the constructor has run to its end; an adapter whose constructor fails joins nothing.
class AdNetworkBase {
public:
    virtual ~AdNetworkBase() = default;
    AdNetworkBase(const AdNetworkBase&) = delete;
    AdNetworkBase& operator=(const AdNetworkBase&) = delete;

    template <class Adapter, class... Args>
    static std::shared_ptr<Adapter> create(Args&&... args) {
        auto adapter = std::make_shared<Adapter>(std::forward<Args>(args)...);
        adapter->registerWithManagers(adapter);
        return adapter;
    }

    // Writes "Showing ad in location:" + location + " using provider:" + networkName.
    virtual void showAd(const std::string& location);
    virtual void showRewardedVideo() {}
    virtual bool isRewardedVideoAvailable(const std::string& /*videoType*/, const std::string& /*videoTitle*/,
                                          const std::string& /*bonusOffer*/,
                                          const std::string& /*bonusConfirmation*/) {
        return false;
    }
    // Whether the network shows its own reward screens; false: the manager shows an opt-in.
    virtual bool includesRewardUI() { return false; }
    virtual bool isSupportsMoreGames() { return false; }
    virtual void showMoreGames() {}
    virtual void receiveGameState(const std::string& /*gameState*/) {}
    virtual void pause() {}
    virtual void resume() {}

    // Lets go of the adapters kept by keepAlive() (a new start-up, tests).
    static void releaseKept();

    // The name the managers match against the server's weights and their own lists.
    std::string networkName;
    // Raised by adapters that offer rewarded videos; no manager reads it.
    bool supportsRewardedVideo = false;

protected:
    // Writes "Created Ad Provider:" + the name given.
    explicit AdNetworkBase(std::string name = "");

    // Asked from an adapter's constructor: join the interstitial manager, the rewarded-video
    // manager (QVGameWrapper's statics at that moment).
    void joinInterstitialManager();
    void joinRewardManager();
    // Joins the rewarded-video manager of this moment at once: for adapters that join only
    // once their network is set up, after construction. Nothing before create() has finished.
    void joinRewardManagerNow();
    // Asked from the constructor of an adapter that joins later: nothing else holds it while
    // it waits, so it is kept for the life of the application (until releaseKept()).
    void keepAlive() { keepAlive_ = true; }

private:
    void registerWithManagers(const std::shared_ptr<AdNetworkBase>& self);

    std::vector<std::function<void(const std::shared_ptr<AdNetworkBase>&)>> joins_;
    std::weak_ptr<AdNetworkBase> self_;
    bool keepAlive_ = false;
};

}  // namespace adservices
