/*
 * Runs a cycle of asking HyprMX for an offer, showing it as a rewarded video and asking again.
 * Construction merely requests the advertising id; the rest of the setup happens in onAdIdLoaded.
 * From then on checkRewardReady asks, the offer events set rewardReady and start a timer, and that
 * timer leads back to checkRewardReady. A shown video sets videoPending_, which takeOutcome uses
 * up when the result arrives.
 */
#include "adservices/HyprMX.h"

#include "adservices/AdapterSupport.h"
#include "adservices/AdvertisingUserId.h"
#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/QVGameWrapper.h"
#include "services/tracking/TrackingManager.h"

namespace adservices {

using extensions::HyprMXExtension;
using qvgamewrapper::ALSettings;
using qvgamewrapper::QVGameWrapper;

namespace {
// Writes its debug line before opening the front, so the attempt is on record even if opening
// throws.
std::unique_ptr<HyprMXExtension> openFront() {
    QVGameWrapper::textDebug("Creating HyprMX Manager");
    return std::make_unique<HyprMXExtension>();
}
}  // namespace

HyprMX::HyprMX() : HyprMX(openFront()) {}

HyprMX::HyprMX(std::unique_ptr<HyprMXExtension> front)
    : AdNetworkBase("hyprmx"),
      hyprMX_(std::move(front)),
      adMob_(std::make_unique<extensions::AdMobExtension>()),
      distributorId_(ALSettings::getSubSetting("hyp", "distributorId").value_or("")),
      propertyId_(ALSettings::getSubSetting("hyp", "propertyId").value_or("")) {
    QVGameWrapper::textDebug("HyprMX Manager - get the Ad Id");
    keepAlive();
    // The handler is in place before loadAdvertisingId, so an id reported during that call is not
    // missed. The id itself arrives as the status's level text.
    adMob_->onStatus([this](const std::string& code, const std::string& level) {
        if (code == extensions::AdMobExtension::ADVERTISING_ID_LOADED) onAdIdLoaded(level);
    });
    adMob_->loadAdvertisingId();
}

// Only the first id counts; the adapter joins the rewarded-video manager here.
void HyprMX::onAdIdLoaded(const std::string& advertisingId) {
    if (initialized) return;
    // Set ahead of the vendor calls, so a second report, even one raised during setup, cannot add
    // the listeners or join the manager twice.
    initialized = true;
    AdvertisingUserId user = advertisingUserId(advertisingId);
    QVGameWrapper::textDebug(user.fromAdvertisingId ? "HyprMX Manager - using Id from Google" : "HyprMX Manager - hacking Id");
    hyprMX_->overrideUserId(user.userId);
    hyprMX_->init(distributorId_, propertyId_);

    hyprMX_->addEventListener(HyprMXExtension::EVENT_OFFER_AVAILABLE, [this](rt::Event&) { onOffersAvailable(); });
    hyprMX_->addEventListener(HyprMXExtension::EVENT_NO_OFFERS_AVAILABLE, [this](rt::Event&) { onNoOffersAvailable(); });
    hyprMX_->addEventListener(HyprMXExtension::EVENT_ERROR, [this](rt::Event&) { onError(); });
    hyprMX_->addEventListener(HyprMXExtension::EVENT_OFFER_COMPLETED, [this](rt::Event&) { onOfferComplete(); });
    for (const char* refused : {HyprMXExtension::EVENT_NO_CONTENT_AVAILABLE, HyprMXExtension::EVENT_OFFER_CANCELLED,
                                HyprMXExtension::EVENT_USER_OPTED_OUT})
        hyprMX_->addEventListener(refused, [this](rt::Event& event) { onOfferRefused(event.type()); });
    QVGameWrapper::textDebug("HyprMX Configure complete.  Using d: " + distributorId_ + " p: " + propertyId_);

    supportsRewardedVideo = true;
    joinRewardManagerNow();

    // Both timers have to exist before checkRewardReady below, because the handlers of HyprMX's
    // answers start them without a null test.
    retryTimer_ = std::make_unique<rt::Timer>(kRetryMs, rt::Timer::Mode::Repeating, [this] { onTimer(); });
    longRetryTimer_ = std::make_unique<rt::Timer>(kLongRetryMs, rt::Timer::Mode::Repeating, [this] { onTimer(); });
    services::TrackingManager::trackCustomEvent("startupCheck-" + networkName);
    checkRewardReady();
    QVGameWrapper::textDebug("HyprMX Manager - init complete");
}

bool HyprMX::isRewardedVideoAvailable(const std::string&, const std::string&, const std::string&, const std::string&) {
    QVGameWrapper::textDebug(std::string("HyprMX isRewardVideoAvailable: ") + (rewardReady ? "true" : "false"));
    return rewardReady;
}

void HyprMX::showRewardedVideo() {
    if (!rewardReady) {
        QVGameWrapper::textDebug("HyprMX reward video not available");
        services::TrackingManager::trackCustomEvent("showAttemptFail-" + networkName);
        reportVideoFail();
        return;
    }
    services::TrackingManager::trackCustomEvent("showingRewardVideo-" + networkName);
    if (!tryVendor(networkName, [&] { hyprMX_->show(); })) {
        reportVideoFail();
        return;
    }
    // Set after a show call that went through; a failed one has already been reported and leaves
    // no outcome to wait for.
    videoPending_ = true;
}

// There is no timer until the advertising id has been handled; before that, pausing and resuming
// do nothing.
void HyprMX::pause() {
    if (retryTimer_) retryTimer_->stop();
}

void HyprMX::resume() {
    if (retryTimer_) retryTimer_->start();
}

void HyprMX::track(const std::string& text) {
    services::TrackingManager::trackCustomEvent(text);
    QVGameWrapper::textDebug(text);
}

void HyprMX::checkRewardReady() {
    track("pollRewardReady-" + networkName);
    // Cleared before prepare, since clearing it afterwards would wipe out an offer announced
    // during the call. Until an answer comes, isRewardedVideoAvailable says false.
    rewardReady = false;
    tryVendor(networkName, [&] { hyprMX_->prepare(); });
}

void HyprMX::onOffersAvailable() {
    track("onOffersAvailable-" + networkName);
    rewardReady = true;
    longRetryTimer_->start();
}

void HyprMX::onNoOffersAvailable() {
    track("onNoOffersAvailable-" + networkName);
    rewardReady = false;
    retryTimer_->start();
}

void HyprMX::onError() {
    track("onError-" + networkName);
    rewardReady = false;
    retryTimer_->start();
}

void HyprMX::onTimer() {
    // Both timers repeat, so both are stopped and the next answer picks the wait: 600000 ms (ten
    // minutes) after an offer, 120000 ms (two minutes) after none or an error.
    retryTimer_->stop();
    longRetryTimer_->stop();
    track("recheckFromTimer-" + networkName);
    checkRewardReady();
}

bool HyprMX::takeOutcome(const std::string& eventType) {
    if (!videoPending_) {
        QVGameWrapper::textDebug("HyprMX: no video is showing, " + eventType + " ignored");
        return false;
    }
    // Cleared before the caller reports anything. If EVENT_OFFER_COMPLETED arrives twice after one
    // show, the first is rewarded and the second finds the flag false.
    videoPending_ = false;
    return true;
}

void HyprMX::onOfferComplete() {
    if (!takeOutcome(HyprMXExtension::EVENT_OFFER_COMPLETED)) return;
    services::TrackingManager::trackCustomEvent("rewardComplete-hyprmx");
    QVGameWrapper::textDebug("HyprMX: Reward successfully completed!");
    reportVideoSuccess();
    checkRewardReady();
}

void HyprMX::onOfferRefused(const std::string& eventType) {
    if (!takeOutcome(eventType)) return;
    services::TrackingManager::trackCustomEvent("rewardFail-hyprmx-" + eventType);
    QVGameWrapper::textDebug("HyprMX: Reward Failed: " + eventType);
    reportVideoFail();
    checkRewardReady();
}

}  // namespace adservices
