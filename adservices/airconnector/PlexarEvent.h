#pragma once
#include <string>
#include <utility>

#include "runtime/events/Event.h"

namespace adservices::airconnector {

// One status report of the connector extension: its code as the event type and its level as
// `param`. The connector makes them neither bubbling nor cancelable.
class PlexarEvent : public rt::Event {
public:
    static constexpr const char* PLEXAR_INTERSTITIAL_ADS_AVAILABLE = "onInterstitialAdsAvailable";
    static constexpr const char* PLEXAR_INTERSTITIAL_AD_DISMISSED = "onInterstitialAdDismissed";
    static constexpr const char* PLEXAR_INTERSTITIAL_AD_FAILED = "onInterstitialAdFailed";
    static constexpr const char* PLEXAR_SUCCESS_REWARDED_AD_READY = "onSuccessRewardedAdReady";
    static constexpr const char* PLEXAR_SUCCESS_REWARDED_AD_UNAVAILABLE = "onSuccessRewardedAdUnavailable";
    static constexpr const char* PLEXAR_SUCCESS_REWARDED_AD_DISMISSED = "onSuccessRewardedAdDismissed";
    static constexpr const char* PLEXAR_SUCCESS_REWARDED_AD_FAILED = "onSuccessRewardedAdFailed";
    static constexpr const char* PLEXAR_SUCCESS_REWARD_GRANTED = "onSuccessRewardGranted";
    static constexpr const char* PLEXAR_HELPER_REWARDED_AD_READY = "onHelperRewardedAdReady";
    static constexpr const char* PLEXAR_HELPER_REWARDED_AD_UNAVAILABLE = "onHelperRewardedAdUnavailable";
    static constexpr const char* PLEXAR_HELPER_REWARDED_AD_DISMISSED = "onHelperRewardedAdDismissed";
    static constexpr const char* PLEXAR_HELPER_REWARDED_AD_FAILED = "onHelperRewardedAdFailed";
    static constexpr const char* PLEXAR_HELPER_REWARD_GRANTED = "onHelperRewardGranted";
    // The param of the neutral readiness reports names the filter.
    static constexpr const char* PLEXAR_NEUTRAL_REWARDED_AD_READY = "onNeutralRewardedAdReady";
    static constexpr const char* PLEXAR_NEUTRAL_REWARDED_AD_UNAVAILABLE = "onNeutralRewardedAdUnavailable";
    static constexpr const char* PLEXAR_NEUTRAL_REWARDED_AD_DISMISSED = "onNeutralRewardedAdDismissed";
    static constexpr const char* PLEXAR_NEUTRAL_REWARDED_AD_FAILED = "onNeutralRewardedAdFailed";
    static constexpr const char* PLEXAR_NEUTRAL_REWARD_GRANTED = "onNeutralRewardGranted";
    // The param is the amount, a whole number as text.
    static constexpr const char* PLEXAR_VIRTUAL_CURRENCY_GRANTED = "onVirtualCurrencyGranted";
    static constexpr const char* PLEXAR_SHOWMOREGAMES_DISMISSED = "onShowMoreGamesDismissed";

    explicit PlexarEvent(std::string type, std::string param = "", bool bubbles = false, bool cancelable = false)
        : rt::Event(std::move(type), bubbles, cancelable), param(std::move(param)) {}

    std::string param;
};

}  // namespace adservices::airconnector
