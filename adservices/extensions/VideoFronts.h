#pragma once
#include <string>

#include "adservices/extensions/VendorExtension.h"

// The fronts of the vendors that serve rewarded videos through their own extension calls.
namespace adservices::extensions {

// AppLovin: interstitials loaded and shown in one call, one rewarded video preloaded at a time.
// Status reports: LOAD_SUCCEEDED (level: the ad type), LOAD_FAILED ("<ad type>,<error code>")
// and REWARD_REPORT ("<description>,<error code>").
class AppLovinExtension final : public VendorExtension {
public:
    static constexpr const char* LOAD_SUCCEEDED = "loadSucceeded";
    static constexpr const char* LOAD_FAILED = "loadFailed";
    static constexpr const char* REWARD_REPORT = "rewardReport";
    static constexpr const char* INTERSTITIAL = "interstitial";
    static constexpr const char* REWARDED = "rewarded";
    // The error code of a load that found no ad to serve.
    static constexpr const char* NO_FILL_CODE = "204";

    AppLovinExtension() : VendorExtension("ads.applovin", true) {}
    void setSdkKey(const std::string& key) { call("setSdkKey", key); }
    void setVerboseLogging(bool on) { call("setVerboseLogging", on); }
    void initialize() { call("initialize"); }
    void preloadRewarded() { call("preloadRewarded"); }
    void loadAndShowInterstitial() { call("loadAndShowInterstitial"); }
    void showRewarded() { call("showRewarded"); }
};

// Vungle: tests its own support. Status reports: AD_STARTED, AD_FINISHED (level "true" when
// the product sheet was shown) and AD_VIEWED ("<seconds watched>,<video length in seconds>").
class VungleExtension final : public VendorExtension {
public:
    static constexpr const char* AD_STARTED = "adStarted";
    static constexpr const char* AD_FINISHED = "adFinished";
    static constexpr const char* AD_VIEWED = "adViewed";

    VungleExtension() : VendorExtension("ads.vungle", false) {}
    bool isSupported() { return installed() && call("isSupported").toBoolean(); }
    void create(const std::string& appId) { call("create", rt::ValueList{rt::Value(appId)}); }
    void allowBackButtonInIncentivized(bool allow) { call("allowBackButtonInIncentivized", allow); }
    bool isAdAvailable() { return call("isAdAvailable").toBoolean(); }
    void displayAd() { call("displayAd"); }
    void displayIncentivizedAd(const std::string& name, bool showClose) {
        call("displayIncentivizedAd", name, showClose);
    }
};

// AdColony: tests its own support; a finished video comes back as a status code holding
// "V4VCReward".
class AdColonyExtension final : public VendorExtension {
public:
    AdColonyExtension() : VendorExtension("ads.adcolony", false) {}
    bool isSupported() { return installed() && call("isSupported").toBoolean(); }
    void configure(const std::string& version, const std::string& appId, const std::string& zone) {
        call("configure", version, appId, zone);
    }
    bool isV4VCAvailable(const std::string& zone) { return call("isV4VCAvailable", zone).toBoolean(); }
    void showV4VC(bool popup, const std::string& zone) { call("showV4VC", popup, zone); }
};

// Supersonic's rewarded videos. Status reports: RV_INIT_SUCCESS (level: the number of ad
// units), RV_INIT_FAIL (a message), RV_NO_MORE_OFFERS, RV_AD_CREDITED (a message) and
// RV_DID_CLOSE.
class SupersonicExtension final : public VendorExtension {
public:
    static constexpr const char* RV_INIT_SUCCESS = "onRVInitSuccess";
    static constexpr const char* RV_INIT_FAIL = "onRVInitFail";
    static constexpr const char* RV_NO_MORE_OFFERS = "onRVNoMoreOffers";
    static constexpr const char* RV_AD_CREDITED = "onRVAdCredited";
    static constexpr const char* RV_DID_CLOSE = "onRVDidClose";

    SupersonicExtension() : VendorExtension("ads.supersonic", true) {}
    void initManager() { call("initManager"); }
    void startRewardedVideo(const std::string& appKey, const std::string& userId) {
        call("startRewardedVideo", appKey, userId);
    }
    void showRewardedVideo() { call("showRewardedVideo"); }
};

}  // namespace adservices::extensions
