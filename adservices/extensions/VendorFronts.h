/*
 * Each class turns typed methods into named calls through the base class and keeps no state of its
 * own. The flag given to the base decides what a missing extension means: with true the
 * constructor throws, with false the object exists and its calls yield undefined. Answers come
 * back either at once, converted to a boolean or text, or later as status reports to a listener
 * set through onStatus.
 */
#pragma once
#include <string>

#include "adservices/extensions/VendorExtension.h"

// The fronts of the interstitial vendors: one per vendor, each naming the calls its adapter
// relies on.
namespace adservices::extensions {

class AdMobExtension final : public VendorExtension {
public:
    AdMobExtension() : VendorExtension("ads.admob", false) {}
    // The installed test runs first, so without the extension the answer is false and the native
    // side is not asked.
    bool isSupported() { return installed() && call("isSupported").toBoolean(); }
    void init(const std::string& id) { call("init", id); }
    void loadInterstitial(const std::string& id) { call("loadInterstitial", id, true); }

    // The system advertising id, answered by the status report ADVERTISING_ID_LOADED whose
    // level is the id: "" when the system has none, "limited" when the player opted out of
    // ad tracking.
    static constexpr const char* ADVERTISING_ID_LOADED = "advertisingIdLoaded";
    // Returns nothing to the caller, so a listener has to be attached through onStatus beforehand
    // to receive the id.
    void loadAdvertisingId() { call("loadAdvertisingId"); }
};

class AppSponsorExtension final : public VendorExtension {
public:
    AppSponsorExtension() : VendorExtension("ads.appsponsor", true) {}
    // The zone is named only here; load, isReady and present carry none, so they cannot tell the
    // native side which zone is meant.
    void createUnit(const std::string& zone) { call("createUnit", zone); }
    void load() { call("load"); }
    // Asks the native side on each call and caches nothing, so the answer holds only for the
    // moment it is given.
    bool isReady() { return call("isReady").toBoolean(); }
    void present() { call("present"); }
};

class AppNextExtension final : public VendorExtension {
public:
    AppNextExtension() : VendorExtension("ads.appnext", true) {}
    void init(const std::string& id) { call("init", id); }
    void setEmailOffer(bool on) { call("setEmailOffer", on); }
    void showPopup() { call("showPopup"); }
};

class LoopMeExtension final : public VendorExtension {
public:
    LoopMeExtension() : VendorExtension("ads.loopme", true) {}
    // As the one call that carries the key, this comes before load, isReady and show, which pass
    // nothing to identify the ad.
    void createInterstitial(const std::string& appKey) { call("createInterstitial", appKey); }
    void load() { call("load"); }
    bool isReady() { return call("isReady").toBoolean(); }
    void show() { call("show"); }
};

class HualeExtension final : public VendorExtension {
public:
    HualeExtension() : VendorExtension("ads.huale", true) {}
    void userQuits() { call("userQuits"); }
    // Both numbers reach the native side unchecked; no range is enforced here.
    void requestAd(int mode, int position) { call("requestAd", mode, position); }
    void showMoreGames() { call("showMoreGames"); }
};

class XplodeExtension final : public VendorExtension {
public:
    XplodeExtension() : VendorExtension("ads.xplode", true) {}
    void init(const std::string& handle, const std::string& secret) { call("init", handle, secret); }
    void presentPromotion(const std::string& breakpoint) { call("presentPromotion", breakpoint); }
};

class AdBuddizExtension final : public VendorExtension {
public:
    AdBuddizExtension() : VendorExtension("ads.adbuddiz", true) {}
    void cacheAds() { call("cacheAds"); }
    void setAndroidPublisherKey(const std::string& key) { call("setAndroidPublisherKey", key); }
    void showAd() { call("showAd"); }
};

class FuseExtension final : public VendorExtension {
public:
    FuseExtension() : VendorExtension("ads.fuse", true) {}
    void start(const std::string& gameKey) { call("start", gameKey); }
    // Answered later by the status report "adAvailableAnswer" ("<available>,<error>").
    void checkAdAvailable() { call("checkAdAvailable"); }
    // Sends the call without looking at any earlier availability answer, so waiting for that
    // report is up to the caller.
    void showAd() { call("showAd"); }
};

class GameHouseExtension final : public VendorExtension {
public:
    GameHouseExtension() : VendorExtension("ads.gamehouse", false) {}
    bool isSupported() { return installed() && call("isSupported").toBoolean(); }
    void create(const std::string& appId) { call("create", appId); }
    void beginRequestingInterstitials() { call("beginRequestingInterstitials"); }
    // The native answer is handed back as text. A missing extension is tested for explicitly to
    // give "", rather than whatever text an undefined value converts to.
    std::string present(const std::string& position) { return installed() ? call("present", position).toText() : ""; }
};

class ChartboostExtension final : public VendorExtension {
public:
    ChartboostExtension() : VendorExtension("ads.chartboost", true) {}
    void init(const std::string& id, const std::string& signature) { call("init", id, signature); }
    void showInterstitial() { call("showInterstitial"); }
};

class HeyzapExtension final : public VendorExtension {
public:
    HeyzapExtension() : VendorExtension("ads.heyzap", true) {}
    void start(const std::string& publisherKey) { call("start", publisherKey); }
    void showInterstitial() { call("showInterstitial"); }
};

class MobileCoreExtension final : public VendorExtension {
public:
    MobileCoreExtension() : VendorExtension("ads.mobilecore", true) {}
    // The log level and ad units are forwarded as plain numbers, with no check on their values.
    void init(const std::string& hash, int logLevel, int adUnits) { call("init", hash, logLevel, adUnits); }
    void showOfferWall() { call("showOfferWall"); }
    void showStickeez() { call("showStickeez"); }
    // Nothing here records showStickeez or hideStickeez, so the native side is the only source for
    // this state.
    bool areStickeezShowing() { return call("areStickeezShowing").toBoolean(); }
    void hideStickeez() { call("hideStickeez"); }
};

class IQzoneExtension final : public VendorExtension {
public:
    IQzoneExtension() : VendorExtension("ads.iqzone", true) {}
    void start() { call("start"); }
};

}  // namespace adservices::extensions
