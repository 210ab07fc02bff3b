/*
 * Stands in for the rewarded-video manager so that adapter tests can read back what was reported
 * to it. Joins and outcomes go into one log in the order they happen, while the other calls do
 * nothing and availability is answered with false. A test sets the join hook before it makes an
 * adapter.
 */
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "adservices/AdNetworkBase.h"
#include "adservices/IRewardAdManager.h"
#include "tests/adservices/AdsFixture.h"

namespace adservices::testing {

// A rewarded-video manager that notes what the adapters tell it, in order: "join <name>",
// "success", "fail".
class RecordingRewards final : public IRewardAdManager {
public:
    bool isRewardedVideoAvailable(const std::string&, const std::string&, const std::string&, const std::string&) override {
        return false;
    }
    bool isRewardedVideoAvailableFiltered(const std::string&, const std::optional<std::string>&) override { return false; }
    void pause() override {}
    void resume() override {}
    void requestRewardedVideo() override {}
    void requestRewardedVideoFiltered(const std::string&, const std::optional<std::string>&) override {}
    void supplyRewardUI(const rt::Value&) override {}
    void listenForCurrencyEvent(const rt::Value&) override {}
    void customOptIn(bool) override {}
    void customOptInFiltered(bool, const std::optional<std::string>&) override {}
    void showCurrencyOffer() override {}
    // The adapter must not be null, since its name is read for the log.
    void includeAdProvider(std::shared_ptr<AdNetworkBase> adapter) override {
        if (onJoin) onJoin();
        joined.push_back(adapter);
        log.push_back("join " + adapter->networkName);
    }
    void videoSuccess() override { log.push_back("success"); }
    void videoFail() override { log.push_back("fail"); }

    // Shared ownership: a joined adapter lives on after the test drops its own reference.
    std::vector<std::shared_ptr<AdNetworkBase>> joined;
    Lines log;
    std::function<void()> onJoin;  // runs as an adapter joins, before it is noted
};

}  // namespace adservices::testing
