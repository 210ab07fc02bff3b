/*
 * Connects Vungle's video front to the interstitial and reward managers and turns its viewing
 * reports into reward outcomes. Construction checks support, creates the front, installs the
 * status listener and joins both managers last. A show request first asks whether an ad is
 * available; a miss leads to a backup request for an interstitial and to a failure report for a
 * rewarded video. Both kinds share one report path, so showingRewardedVideo decides whether a
 * viewing report counts.
 */
#include "adservices/VungleAd.h"

#include <cstdlib>

#include "adservices/AdapterSupport.h"
#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/QVGameWrapper.h"

namespace adservices {

using extensions::VungleExtension;
using qvgamewrapper::QVGameWrapper;

namespace {
constexpr double kRewardedShare = 0.9;

// A number of seconds as Vungle writes it; text that is no number counts as 0.
double seconds(const std::string& text) {
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    // strtod leaves end at the start when it converts nothing; a number followed by other text
    // still counts, so "12s" gives 12.
    return end == text.c_str() ? 0.0 : value;
}
}  // namespace

VungleAd::VungleAd() : VungleAd(std::make_unique<VungleExtension>()) {}

VungleAd::VungleAd(std::unique_ptr<VungleExtension> front) : AdNetworkBase("vungle"), vungle_(std::move(front)) {
    if (!vungle_->isSupported()) {
        QVGameWrapper::textDebug("Vungle is not supported.");
        return;
    }
    vungle_->create(qvgamewrapper::ALSettings::getSetting("vun").value_or(""));
    vungle_->allowBackButtonInIncentivized(true);
    supportsRewardedVideo = true;
    vungle_->onStatus([this](const std::string& code, const std::string& level) {
        if (code == VungleExtension::AD_STARTED) {
            QVGameWrapper::textDebug("Vungle ad started");
        } else if (code == VungleExtension::AD_FINISHED) {
            QVGameWrapper::textDebug("Vungle ad finished, product sheet shown:" + std::string(level == "true" ? "true" : "false"));
        } else if (code == VungleExtension::AD_VIEWED) {
            onAdViewed(level);
        }
    });
    joinInterstitialManager();
    joinRewardManager();
}

bool VungleAd::adAvailable() {
    // Stays false when the vendor call fails before it assigns, so a failing vendor looks the same
    // as one without an ad.
    bool available = false;
    tryVendor(networkName, [&] { available = vungle_->isAdAvailable(); });
    return available;
}

void VungleAd::showAd(const std::string& location) {
    AdNetworkBase::showAd(location);
    // Cleared before the display so that the viewing report of an interstitial earns nothing.
    showingRewardedVideo = false;
    if (!adAvailable()) {
        QVGameWrapper::textDebug("Vungle has no ad available");
        requestBackupAd();
        return;
    }
    if (!tryVendor(networkName, [&] { vungle_->displayAd(); })) requestBackupAd();
}

bool VungleAd::isRewardedVideoAvailable(const std::string&, const std::string&, const std::string&, const std::string&) {
    bool available = adAvailable();
    QVGameWrapper::textDebug(std::string("Vungle isRewardVideoAvailable:") + (available ? "true" : "false"));
    return available;
}

void VungleAd::showRewardedVideo() {
    showingRewardedVideo = true;
    if (adAvailable() && tryVendor(networkName, [&] { vungle_->displayIncentivizedAd("", true); })) return;
    showingRewardedVideo = false;
    reportVideoFail();
}

// "<seconds watched>,<video length>": more than nine tenths watched earns the reward. With a
// length of 0 any time watched is an infinite share, none is no share at all.
void VungleAd::onAdViewed(const std::string& report) {
    if (!showingRewardedVideo) return;
    // Cleared before the outcome goes out, so a second report for the same video is ignored.
    showingRewardedVideo = false;
    size_t comma = report.find(',');
    const double watched = seconds(report.substr(0, comma));
    // npos + 1 wraps to 0, so without this test a report lacking a comma would also be read as its
    // own length.
    const double length = comma == std::string::npos ? 0.0 : seconds(report.substr(comma + 1));
    QVGameWrapper::textDebug("Vungle watched:" + report.substr(0, comma));
    QVGameWrapper::textDebug("Vungle length:" + (comma == std::string::npos ? std::string() : report.substr(comma + 1)));
    // "28,30" gives about 0.93 and succeeds, while "27,30" gives 0.9 and fails because the
    // comparison is strict.
    const double share = watched / length;
    if (share > kRewardedShare) {
        reportVideoSuccess();
    } else {
        reportVideoFail();
    }
}

}  // namespace adservices
