/*
 * Runs an interstitial request in two steps: showAd asks Fuse whether an ad is available, and the
 * answer, arriving as a status report, shows the ad or backs up. isReady gates the first step.
 * Once a request is open, failures go through backupCheck, which uses adRequested to pass on just
 * one of them.
 */
#include "adservices/FuseBoxAd.h"

#include "adservices/AdapterSupport.h"
#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/QVGameWrapper.h"

namespace adservices {

using qvgamewrapper::QVGameWrapper;

FuseBoxAd::FuseBoxAd() : FuseBoxAd(std::make_unique<extensions::FuseExtension>()) {}

FuseBoxAd::FuseBoxAd(std::unique_ptr<extensions::FuseExtension> front)
    : AdNetworkBase("fusebox"), fuse_(std::move(front)) {
    fuse_->start(qvgamewrapper::ALSettings::getSetting("fus").value_or(""));
    fuse_->onStatus([this](const std::string& code, const std::string& level) { onStatus(code, level); });
    joinInterstitialManager();
}

void FuseBoxAd::onStatus(const std::string& code, const std::string& level) {
    if (code == "SessionStartReceived") {
        isReady = true;
    } else if (code == "adAvailableAnswer") {
        onAvailability(level);
    } else if (code == "AdAvailabilityRequestAdNotAvialable") {
        backupCheck();
    } else if (code == "LOGGING") {
        QVGameWrapper::textDebug(level);
    } else if (code == "AppConfigurationReceived" || code == "DidCloseInterstitial" ||
               code == "AdAvailabilityRequestError" || code == "AdAvailabilityRequestAdAvialable") {
        QVGameWrapper::textDebug("fusebox status:" + code);
    }
}

void FuseBoxAd::showAd(const std::string&) {
    if (!isReady) {
        QVGameWrapper::textDebug("fusebox is not ready yet");
        // Goes straight to the manager, since no request has been opened and backupCheck would
        // drop it.
        requestBackupAd();
        return;
    }
    // Must be raised before the call: an answer or an error during it reaches backupCheck, which
    // needs the flag.
    adRequested = true;
    if (!tryVendor(networkName, [&] { fuse_->checkAdAvailable(); })) backupCheck();
}

// The answer is "<available>,<error>": only "true" with error 0 shows.
void FuseBoxAd::onAvailability(const std::string& answer) {
    size_t comma = answer.find(',');
    // "true,0" gives "true" and "0" and shows; "true,3" backs up. Without a comma the whole text
    // becomes available and error is empty, so that backs up too.
    const std::string available = answer.substr(0, comma);
    const std::string error = comma == std::string::npos ? "" : answer.substr(comma + 1);
    if (available != "true" || error != "0") {
        backupCheck();
        return;
    }
    AdNetworkBase::showAd("fuseCallBack");
    if (!tryVendor(networkName, [&] { fuse_->showAd(); })) backupCheck();
}

void FuseBoxAd::backupCheck() {
    if (!adRequested) {
        QVGameWrapper::textDebug("fusebox has no open request");
        return;
    }
    // Lowered before the backup is requested. After the answer "false,0" the status report for the
    // same missing ad finds the flag down and only logs.
    adRequested = false;
    requestBackupAd();
}

}  // namespace adservices
