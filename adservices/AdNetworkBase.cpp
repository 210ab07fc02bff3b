#include "adservices/AdNetworkBase.h"

#include "adservices/IInterstitialAdManager.h"
#include "adservices/IRewardAdManager.h"
#include "qvgamewrapper/QVGameWrapper.h"

namespace adservices {

using qvgamewrapper::QVGameWrapper;

AdNetworkBase::AdNetworkBase(std::string name) : networkName(std::move(name)) {
    QVGameWrapper::textDebug("Created Ad Provider:" + networkName);
}

void AdNetworkBase::showAd(const std::string& location) {
    QVGameWrapper::textDebug("Showing ad in location:" + location + " using provider:" + networkName);
}

void AdNetworkBase::joinInterstitialManager() {
    joins_.push_back([manager = QVGameWrapper::interstitialAdManager](const std::shared_ptr<AdNetworkBase>& self) {
        if (manager) manager->includeAdProvider(self);
    });
}

void AdNetworkBase::joinRewardManager() {
    joins_.push_back([manager = QVGameWrapper::rewardAdManager](const std::shared_ptr<AdNetworkBase>& self) {
        if (manager) manager->includeAdProvider(self);
    });
}

void AdNetworkBase::registerWithManagers(const std::shared_ptr<AdNetworkBase>& self) {
    auto joins = std::move(joins_);
    joins_.clear();
    for (auto& join : joins) join(self);
}

}  // namespace adservices
