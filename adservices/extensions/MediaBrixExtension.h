#pragma once
#include <string>

#include "adservices/extensions/VendorExtension.h"
#include "runtime/dynamic/Value.h"

namespace adservices::extensions {

// The MediaBrix network's front. The network shows its own opt-in and video per zone and
// reports each step as a status event whose level is the zone ("onStarted" carries a status
// text instead): "onStarted", "onAdReady", "onAdRewardConfirmation", "onAdClosed",
// "onAdUnavailable". Required: without the extension the adapter is never made.
class MediaBrixExtension final : public VendorExtension {
public:
    MediaBrixExtension() : VendorExtension("ads.mediabrix", true) {}
    void initialize(const std::string& baseURL, const std::string& appID) { call("initialize", baseURL, appID); }
    // `texts` is an object of text members, the offer screen's texts for this load.
    void load(const std::string& zone, const rt::Value& texts) { call("load", zone, texts); }
    void show(const std::string& zone) { call("show", zone); }
    void pause() { call("pause"); }
    void resume() { call("resume"); }
    void destroy() { call("destroy"); }
};

}  // namespace adservices::extensions
