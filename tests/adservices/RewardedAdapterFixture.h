#pragma once
#include <memory>
#include <optional>
#include <string>

#include "tests/adservices/AdapterFixture.h"
#include "tests/adservices/RecordingRewards.h"

namespace adservices::testing {

// The adapter fixture with a recording rewarded-video manager in place before any adapter.
class RewardedAdapterFixture : public AdapterFixture {
protected:
    RewardedAdapterFixture() { qvgamewrapper::QVGameWrapper::rewardAdManager = rewards; }

    // The outcomes reported so far, joins left out; clears them.
    Lines outcomes() {
        Lines kept;
        for (const auto& line : rewards->log)
            if (line.rfind("join ", 0) != 0) kept.push_back(line);
        rewards->log.clear();
        return kept;
    }
    // Whether the text was both tracked and written as a debug line.
    bool trackedAndWritten(const std::string& text) const { return wasTracked(text) && wrote(text); }
    bool wasTracked(const std::string& text) const {
        return std::find(tracked->events.begin(), tracked->events.end(), text) != tracked->events.end();
    }

    std::shared_ptr<RecordingRewards> rewards = std::make_shared<RecordingRewards>();
};

}  // namespace adservices::testing
