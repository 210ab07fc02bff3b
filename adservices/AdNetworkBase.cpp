/*
 * Holds what the adapters share: the debug lines, the joining of managers and the list of adapters
 * kept alive. A constructor cannot yet hand out a shared pointer to its object, so joins are
 * queued as functions and registerWithManagers runs them afterwards.
 */
#include "adservices/AdNetworkBase.h"

#include "adservices/IInterstitialAdManager.h"
#include "adservices/IRewardAdManager.h"
#include "qvgamewrapper/QVGameWrapper.h"

namespace adservices {

using qvgamewrapper::QVGameWrapper;

namespace {
std::vector<std::shared_ptr<AdNetworkBase>>& kept() {
    static std::vector<std::shared_ptr<AdNetworkBase>> adapters;
    return adapters;
}
}  // namespace

void AdNetworkBase::releaseKept() {
    // Moved out first: an adapter's destructor may reach the list again.
    auto adapters = std::move(kept());
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    kept().clear();
}

AdNetworkBase::AdNetworkBase(std::string name) : networkName(std::move(name)) {
    QVGameWrapper::textDebug("Created Ad Provider:" + networkName);
}

void AdNetworkBase::showAd(const std::string& location) {
    QVGameWrapper::textDebug("Showing ad in location:" + location + " using provider:" + networkName);
}

void AdNetworkBase::joinInterstitialManager() {
    // The manager is captured now, so a later change of the static does not redirect this join.
    joins_.push_back([manager = QVGameWrapper::interstitialAdManager](const std::shared_ptr<AdNetworkBase>& self) {
        if (manager) manager->includeAdProvider(self);
    });
}

void AdNetworkBase::joinRewardManager() {
    joins_.push_back([manager = QVGameWrapper::rewardAdManager](const std::shared_ptr<AdNetworkBase>& self) {
        if (manager) manager->includeAdProvider(self);
    });
}

void AdNetworkBase::joinRewardManagerNow() {
    // Until registerWithManagers has set self_, lock gives null and the call does nothing.
    auto self = self_.lock();
    if (!self) return;
    if (auto manager = QVGameWrapper::rewardAdManager) manager->includeAdProvider(self);
}

void AdNetworkBase::registerWithManagers(const std::shared_ptr<AdNetworkBase>& self) {
    self_ = self;
    if (keepAlive_) kept().push_back(self);
    // Taken out of the member first, so each queued join runs once.
    auto joins = std::move(joins_);
    joins_.clear();
    for (auto& join : joins) join(self);
}

}  // namespace adservices
