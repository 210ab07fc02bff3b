/*
 * Offers AdColony's rewarded videos and turns its status events into a success or a failure for
 * the rewarded-video manager. Construction asks for support first and configures the vendor only
 * when it is there. Both the availability question and the show go through videoAvailable, and the
 * outcome of a shown video comes back later in handleAdColonyEvent.
 */
#include "adservices/AdColonyAd.h"

#include "adservices/AdapterSupport.h"
#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/QVGameWrapper.h"

namespace adservices {

using qvgamewrapper::ALSettings;
using qvgamewrapper::QVGameWrapper;

namespace {
std::unique_ptr<extensions::AdColonyExtension> openFront() {
    QVGameWrapper::textDebug("Creating AdColony Manager");
    return std::make_unique<extensions::AdColonyExtension>();
}
}  // namespace

AdColonyAd::AdColonyAd() : AdColonyAd(openFront()) {}

AdColonyAd::AdColonyAd(std::unique_ptr<extensions::AdColonyExtension> front)
    : AdNetworkBase("adcolony"),
      adColony_(std::move(front)),
      appId_(ALSettings::getSubSetting("adc", "appID").value_or("")),
      zone_(ALSettings::getSubSetting("adc", "rewardZone").value_or("")) {
    // An error raised here is caught and leaves supported_ at its initial false, so construction
    // carries on without configuring.
    tryVendor(networkName, [&] { supported_ = adColony_->isSupported(); });
    if (supported_) {
        adColony_->onStatus([this](const std::string& code, const std::string&) { handleAdColonyEvent(code); });
        adColony_->configure("1.0", appId_, zone_);
        QVGameWrapper::textDebug("Adcolony Configure complete.  Using appID:" + appId_ + " and zoneID:" + zone_);
    }
    supportsRewardedVideo = true;
    joinRewardManager();
}

// Asks the vendor afresh on each call; when that call raises an error, available keeps its false.
bool AdColonyAd::videoAvailable() {
    if (!supported_) return false;
    bool available = false;
    tryVendor(networkName, [&] { available = adColony_->isV4VCAvailable(zone_); });
    return available;
}

bool AdColonyAd::isRewardedVideoAvailable(const std::string&, const std::string&, const std::string&,
                                          const std::string&) {
    bool available = videoAvailable();
    QVGameWrapper::textDebug(std::string("AdColony isRewardVideoAvailable:") + (available ? "true" : "false"));
    return available;
}

void AdColonyAd::showRewardedVideo() {
    // Checked again here, because the answer given to an earlier question may no longer hold.
    if (!videoAvailable()) {
        QVGameWrapper::textDebug("AdColony reward video not available");
        reportVideoFail();
        return;
    }
    if (!tryVendor(networkName, [&] { adColony_->showV4VC(false, zone_); })) reportVideoFail();
}

// A finished video: "...V4VCReward|<earned>|...", earned only when the second field is "true".
void AdColonyAd::handleAdColonyEvent(const std::string& code) {
    QVGameWrapper::textDebug("AdColony: StatusEvent:" + code);
    if (code.find("V4VCReward") == std::string::npos) return;
    size_t first = code.find('|');
    std::string second;
    // With "V4VCReward|true|5" the bars are at 10 and 15, so substr(11, 4) gives "true". Without a
    // second bar the rest of the text is taken; without a first one the field stays empty and
    // counts as a failure.
    if (first != std::string::npos) {
        size_t next = code.find('|', first + 1);
        second = code.substr(first + 1, next == std::string::npos ? std::string::npos : next - first - 1);
    }
    if (second == "true") {
        reportVideoSuccess();
    } else {
        reportVideoFail();
    }
}

}  // namespace adservices
