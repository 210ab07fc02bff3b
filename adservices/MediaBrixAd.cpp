/*
 * Turns the network's status reports into one ready flag and one reward flag per zone, and answers
 * the game from them. The started report loads the zones of the configured mode, a ready report
 * raises a zone's flag and a show lowers it. The close report then sends complete or fail,
 * depending on whether a reward confirmation came before it, and loads the zone again. init() has
 * to run before any of this, and an availability query has to come before a show, because the
 * query sets the mode that the show reads.
 */
#include "adservices/MediaBrixAd.h"

#include <exception>
#include <optional>

#include "adservices/AdapterSupport.h"
#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/GameWrapper.h"
#include "qvgamewrapper/QVGameWrapper.h"
#include "qvgamewrapper/ServiceAddresses.h"
#include "runtime/dynamic/DynamicObject.h"
#include "runtime/events/Event.h"
#include "runtime/system/NativeApplication.h"
#include "services/tracking/TrackingManager.h"

namespace adservices {

using qvgamewrapper::ALSettings;
using qvgamewrapper::GameWrapper;
using qvgamewrapper::QVGameWrapper;

namespace {
constexpr const char* kSetting = "mbr";
constexpr const char* kRewardsMode = "rewards";
constexpr const char* kRescueMode = "rescue";
constexpr const char* kBothMode = "both";
constexpr const char* kReplace = "replace";

void debug(const std::string& text) { QVGameWrapper::textDebug("MediaBrix : " + text); }
void track(const std::string& name) { services::TrackingManager::trackCustomEvent(name); }

// The eight texts of one zone's offer screen, in the order the network lists them.
void fill(rt::DynamicObject& vars, const std::string& title, const std::string& rescueTitle,
          const std::string& achievement, const std::string& reward) {
    vars.set("title", rt::Value(title));
    vars.set("optinbuttonText", rt::Value("Watch Now!"));
    vars.set("enticeText", rt::Value("Just watch this short video for "));
    vars.set("rescueTitle", rt::Value(rescueTitle));
    vars.set("loadingText", rt::Value("Loading"));
    vars.set("achievementText", rt::Value(achievement));
    vars.set("rewardText", rt::Value(reward));
    vars.set("useMBbutton", rt::Value("true"));
}

// A copy of the texts as they are now: the network keeps what it was given with a load, and
// later changes reach it only with the next load.
rt::Value snapshot(const rt::DynamicObject& vars) {
    auto copy = std::make_shared<rt::DynamicObject>();
    for (const std::string& key : vars.keys()) copy->set(key, vars.get(key));
    return rt::Value(std::shared_ptr<rt::Object>(copy));
}
}  // namespace

MediaBrixAd::MediaBrixAd() : MediaBrixAd(std::make_unique<extensions::MediaBrixExtension>()) {}

MediaBrixAd::MediaBrixAd(std::unique_ptr<extensions::MediaBrixExtension> front)
    : mediaBrix_(std::move(front)),
      retryTimer_(kRetryDelayMs, rt::Timer::Mode::OneShot, [this] { onRetryTimer(); }),
      mbVars_(std::make_shared<rt::DynamicObject>()),
      mbRescueVars_(std::make_shared<rt::DynamicObject>()) {
    // The reports die with the front, which this adapter owns.
    mediaBrix_->onStatus([this](const std::string& code, const std::string& level) { onStatus(code, level); });
    // Joins last, when the status handler is already in place.
    joinRewardManager();
}

// The lifecycle listeners capture this, so they must be gone before the members are. Without an
// earlier init() app_ is empty and nothing is removed.
MediaBrixAd::~MediaBrixAd() { stopListening(); }

// The order matters: readSetting() supplies the texts that setVars() copies and the app id that
// initialize() needs. The network is started last, so its started report finds the mode and both
// text objects filled.
void MediaBrixAd::init() {
    // RewardAdManager finds an adapter by comparing this name with its priority list; here it is
    // also the suffix of most tracked events.
    networkName = kNetworkName;
    readSetting();
    setVars();
    listenForLifecycle();
    supportsRewardedVideo = true;
    baseURL_ = qvgamewrapper::ServiceAddresses::get(kManifestService) + kManifestPath;
    mediaBrix_->initialize(baseURL_, appID_);
}

// The setting has two forms. Without an "appID" part the whole value is the app id, and the texts
// and the mode keep their initial values, so only the rewards zone is preloaded. With that part,
// each text and the mode are read separately.
void MediaBrixAd::readSetting() {
    const std::string value = ALSettings::getSetting(kSetting).value_or("");
    std::optional<std::string> pairedId = ALSettings::getSubSetting(kSetting, "appID");
    if (!pairedId) {
        appID_ = value;
        return;
    }
    appID_ = *pairedId;
    // An absent text or mode keeps its initial value, so a setting without a mode still
    // serves the rewards zone.
    achievementText_ = ALSettings::getSubSetting(kSetting, "achievementText").value_or(achievementText_);
    rewardText_ = ALSettings::getSubSetting(kSetting, "rewardText").value_or(rewardText_);
    supportMode_ = ALSettings::getSubSetting(kSetting, "mode").value_or(supportMode_);
    // The rescue texts follow the rewards texts unless a non-empty help text replaces them. With
    // achievementText "Well done" and no helpTitle, the rescue title becomes "Well done" and its
    // initial "Title" is lost.
    rescueTitle_ = achievementText_;
    rescueText_ = rewardText_;
    std::string helpTitle = ALSettings::getSubSetting(kSetting, "helpTitle").value_or("");
    std::string helpText = ALSettings::getSubSetting(kSetting, "helpText").value_or("");
    if (!helpTitle.empty()) rescueTitle_ = helpTitle;
    if (!helpText.empty()) rescueText_ = helpText;
}

// Refills both objects in place. Nothing reaches the network here: a load takes a snapshot, so a
// video that is already loaded keeps its earlier texts.
void MediaBrixAd::setVars() {
    fill(*mbVars_, achievementText_, rescueTitle_, achievementText_, rewardText_);
    fill(*mbRescueVars_, rescueTitle_, rescueTitle_, rescueText_, rescueText_);
}

void MediaBrixAd::vendor(const std::string& what, const std::function<void()>& calls) {
    try {
        calls();
    } catch (const std::exception& e) {
        debug(what + " failed: " + e.what());
    }
}

// The ready flag is left alone, as a load only asks for a video; onAdReady() raises the flag when
// one has arrived.
void MediaBrixAd::loadRewards() {
    track("loadingRewardAd-" + networkName);
    vendor("load " + adZoneRewards_, [&] { mediaBrix_->load(adZoneRewards_, snapshot(*mbVars_)); });
}

void MediaBrixAd::loadRescue() {
    track("loadingViewsRescueVideo-" + networkName);
    vendor("load " + adZoneViews_, [&] { mediaBrix_->load(adZoneViews_, snapshot(*mbRescueVars_)); });
}

// Maps the game's video type to a mode, remembers it for the next show and reports that zone's
// ready flag. With the setting's mode "both", the type "replace" becomes "both" and then
// "rewards", while "help" becomes "rescue". A type outside the mapping passes through unchanged,
// so "rewards" works as it is and an unknown one is tracked and answered with false.
bool MediaBrixAd::isRewardedVideoAvailable(const std::string& videoType, const std::string& videoTitle,
                                           const std::string& bonusOffer, const std::string&) {
    std::string mode = videoType;
    if (videoType == "help") mode = kRescueMode;
    else if (videoType == kReplace) mode = supportMode_;
    else if (videoType == "achievement") mode = kRewardsMode;
    if (mode == kBothMode) mode = kRewardsMode;
    // Stored even when the answer will be false, so a show that follows anyway fails for this mode
    // instead of using the zone of an earlier query.
    currentMode_ = mode;

    // "replace" keeps the current text. RewardAdManager has already put its own default in place
    // of that word, so a query through it normally overwrites both texts.
    if (videoTitle != kReplace) achievementText_ = videoTitle;
    if (bonusOffer != kReplace) rewardText_ = bonusOffer;
    setVars();

    if (mode == kRewardsMode) return isReadyRewards_;
    if (mode == kRescueMode) return isReadyViews_;
    track("rewardStats-mediabrix-fail-unsupported-type: " + mode);
    return false;
}

void MediaBrixAd::showRewardedVideo() {
    const bool rewards = currentMode_ == kRewardsMode;
    const bool rescue = currentMode_ == kRescueMode;
    // The last condition also covers a show without any query before it, when currentMode_ is
    // still empty.
    if ((rewards && !isReadyRewards_) || (rescue && !isReadyViews_) || (!rewards && !rescue)) {
        // The manager has already let go of its choice: without an answer the game would wait.
        debug("no video ready for mode " + currentMode_);
        notifyGame(GameWrapper::CMD_REWARD_VIDEO_FAIL);
        return;
    }
    const std::string zone = rewards ? adZoneRewards_ : adZoneViews_;
    if (rewards) {
        track("showingRewardVideo-" + networkName);
        // Both flags fall before the show call. The loaded video is then used up for later
        // queries, and a confirmation left from an earlier video cannot turn this one's close into
        // a success.
        isReadyRewards_ = false;
        rewardRewards_ = false;
    } else {
        track("showingViewsRescueVideo-" + networkName);
        isReadyViews_ = false;
        rewardViews_ = false;
    }
    if (!tryVendor(networkName, [&] { mediaBrix_->show(zone); })) notifyGame(GameWrapper::CMD_REWARD_VIDEO_FAIL);
}

// The level carries the zone for every code handled here except "onStarted", where it is a status
// text. Other codes are ignored.
void MediaBrixAd::onStatus(const std::string& code, const std::string& level) {
    if (code == "onStarted") onStarted(level);
    else if (code == "onAdReady") onAdReady(level);
    else if (code == "onAdRewardConfirmation") onAdRewardConfirmation(level);
    else if (code == "onAdClosed") onAdClosed(level);
    else if (code == "onAdUnavailable") onAdUnavailable(level);
}

void MediaBrixAd::onStarted(const std::string& status) {
    debug("started " + status);
    track("loadingRewardAd-" + networkName);
    // A mode other than these three loads nothing at start.
    if (supportMode_ == kRewardsMode) {
        loadRewards();
    } else if (supportMode_ == kRescueMode) {
        loadRescue();
    } else if (supportMode_ == kBothMode) {
        loadRewards();
        loadRescue();
    }
}

void MediaBrixAd::onAdReady(const std::string& zone) {
    if (zone == adZoneViews_) {
        isReadyViews_ = true;
        track("viewAdReady-" + networkName);
    } else if (zone == adZoneRewards_) {
        isReadyRewards_ = true;
        track("rewardVideoReady-" + networkName);
    }
}

// Only remembers that the reward was earned. The game is told when the video closes, so it does
// not carry on behind a video that is still open.
void MediaBrixAd::onAdRewardConfirmation(const std::string& zone) {
    if (zone == adZoneViews_) rewardViews_ = true;
    else if (zone == adZoneRewards_) rewardRewards_ = true;
}

// A confirmation followed by the close of "Android_Rewards" sends complete; the close alone sends
// fail. Both zones work this way, and each known close loads its zone again so that a next video
// can be ready. Clearing the reward flag keeps one confirmation from paying for two closes.
void MediaBrixAd::onAdClosed(const std::string& zone) {
    if (zone == adZoneViews_ && rewardViews_) {
        rewardViews_ = false;
        notifyGame(GameWrapper::CMD_REWARD_VIDEO_COMPLETE);
        track("rescueViewSuccess-" + networkName);
        loadRescue();
    } else if (zone == adZoneViews_) {
        track("rescueViewdDeclined-" + networkName);
        loadRescue();
        notifyGame(GameWrapper::CMD_REWARD_VIDEO_FAIL);
    } else if (zone == adZoneRewards_ && rewardRewards_) {
        rewardRewards_ = false;
        notifyGame(GameWrapper::CMD_REWARD_VIDEO_COMPLETE);
        track("rewardSuccess-" + networkName);
        loadRewards();
    } else if (zone == adZoneRewards_) {
        track("rewardDeclined-" + networkName);
        loadRewards();
        notifyGame(GameWrapper::CMD_REWARD_VIDEO_FAIL);
    } else {
        debug("closed an unknown zone " + zone);
    }
}

void MediaBrixAd::onAdUnavailable(const std::string& zone) {
    // Only the rewards zone is retried by the timer; the rescue zone's report is just tracked.
    if (zone == adZoneRewards_) retryTimer_.start();
    track(zone + "-Unavailable-" + networkName);
}

// Runs 120000 ms, two minutes, after the timer's start. The one-shot timer is reset for its next
// use, and a load is sent only if no video became ready meanwhile. If that load is reported
// unavailable too, onAdUnavailable() starts the next wait, so retries go on at this pace.
void MediaBrixAd::onRetryTimer() {
    track("mediaBrixRecheckFromTimer");
    retryTimer_.reset();
    if (!isReadyRewards_) loadRewards();
}

void MediaBrixAd::onDeactivate() {
    vendor("pause", [&] { mediaBrix_->pause(); });
    // No retry load is sent while the application is in the background; onActivate() starts a new
    // wait.
    if (retryTimer_.running()) retryTimer_.stop();
}

void MediaBrixAd::onActivate() {
    vendor("resume", [&] { mediaBrix_->resume(); });
    // Starts the wait whenever no rewards video is ready, even if no unavailable report came,
    // since a wait that deactivation stopped leaves no other trace.
    if (!isReadyRewards_) retryTimer_.start();
}

void MediaBrixAd::onExiting() {
    vendor("destroy", [&] { mediaBrix_->destroy(); });
}

void MediaBrixAd::listenForLifecycle() {
    // A second init() would otherwise leave two sets of listeners, and only the newer set's
    // handles would be known.
    stopListening();
    std::shared_ptr<rt::NativeApplication> app = rt::NativeApplication::instance();
    app_ = app;
    onActivate_ = app->addEventListener(rt::Event::ACTIVATE, [this](rt::Event&) { onActivate(); });
    onDeactivate_ = app->addEventListener(rt::Event::DEACTIVATE, [this](rt::Event&) { onDeactivate(); });
    onExiting_ = app->addEventListener(rt::Event::EXITING, [this](rt::Event&) { onExiting(); });
}

void MediaBrixAd::stopListening() {
    // The application may be gone before the adapter, and its listeners with it; then there is
    // nothing to remove. The reset below makes a repeated call harmless.
    if (std::shared_ptr<rt::NativeApplication> app = app_.lock()) {
        app->removeEventListener(rt::Event::ACTIVATE, onActivate_);
        app->removeEventListener(rt::Event::DEACTIVATE, onDeactivate_);
        app->removeEventListener(rt::Event::EXITING, onExiting_);
    }
    app_.reset();
}

}  // namespace adservices
