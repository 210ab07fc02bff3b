#pragma once
#include <functional>
#include <memory>
#include <string>

namespace adservices {
class IInterstitialAdManager;
class IRewardAdManager;
}  // namespace adservices

namespace qvgamewrapper {

// The application's root display container: start-up, the process-wide statics and the one
// debug-output routine every part of the host writes through.
class QVGameWrapper {
public:
    // The two ad managers; none until start-up makes them (or when making them failed).
    static inline std::shared_ptr<adservices::IInterstitialAdManager> interstitialAdManager;
    static inline std::shared_ptr<adservices::IRewardAdManager> rewardAdManager;

    // The common debug line: to the native log and the on-screen console as setting "dbg"
    // says; lines written before the settings are read are dropped.
    static void textDebug(const std::string& text);

    // Tests: receives every line given to textDebug, whatever "dbg" says.
    using DebugObserver = std::function<void(const std::string&)>;
    static void setDebugObserver(DebugObserver observer);
};

}  // namespace qvgamewrapper
