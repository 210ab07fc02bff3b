/*
 * Connects the game's rewarded-video requests to the connector and turns the connector's reports
 * into game messages. Construction configures the connector from setting "vnx" and then installs
 * listeners that keep the readiness flags current. Availability checks read those flags and
 * remember the video type, which the unfiltered request and both opt-in answers use later. A
 * request clears the grant flag, then either shows the ad or calls the game's own opt-in function,
 * whose answer returns through customOptIn or customOptInFiltered. Grant, dismissal and failure
 * reports finally decide what the game is told.
 */
#include "adservices/airconnector/RewardAdManagerPlexar.h"

#include <cctype>
#include <functional>
#include <limits>
#include <utility>

#include "adservices/AdapterSupport.h"
#include "adservices/airconnector/InterstitialAdManagerPlexar.h"
#include "adservices/airconnector/Plexar.h"
#include "adservices/airconnector/PlexarEvent.h"
#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/GameWrapper.h"
#include "qvgamewrapper/QVGameWrapper.h"
#include "runtime/core/Trace.h"
#include "runtime/events/EventDispatcher.h"
#include "services/tracking/TrackingManager.h"

namespace adservices::airconnector {

using qvgamewrapper::ALSettings;
using qvgamewrapper::GameWrapper;
using qvgamewrapper::QVGameWrapper;

namespace {

void debug(const std::string& text) { QVGameWrapper::textDebug(text); }
void track(const std::string& name) { services::TrackingManager::trackCustomEvent(name); }
// Sent as a tracking event and written as a debug line.
void tracked(const std::string& name) {
    track(name);
    debug(name);
}
// A missing text as debug and tracking texts write it.
std::string shown(const std::optional<std::string>& text) { return text.value_or("null"); }
// A missing sub-key gives none, which compares unequal to "true", so the switches read in setUp
// are off by default.
std::optional<std::string> sub(const char* key) { return ALSettings::getSubSetting("vnx", key); }

}  // namespace

// The provider starts as empty text rather than none: statistics sent before a request carry an
// empty name, while "null" marks a network name the connector could not give.
RewardAdManagerPlexar::RewardAdManagerPlexar() : currentProvider_(std::string()) {
    plexar_ = Plexar::getInstance();
    // Set-up may come before the listeners because the extension delivers its reports on the event
    // loop after the causing call has returned. Reports caused here therefore still find the
    // dispatcher that attachListeners installs.
    setUp();
    attachListeners();
}

RewardAdManagerPlexar::~RewardAdManagerPlexar() {
    // The connector keeps the target for its life; the listeners must not outlive this manager.
    if (eventDispatcher_) eventDispatcher_->removeAllEventListeners();
}

// Maps the game's video type to the kind that selects flags and connector calls. An unknown type
// gives none, which the availability checks answer with false and the requests and opt-ins answer
// by showing nothing.
std::optional<RewardAdManagerPlexar::Kind> RewardAdManagerPlexar::kindOf(const std::string& videoType) {
    if (videoType == REWARD_VIDEO_ACHIEVEMENT) return Kind::Success;
    if (videoType == REWARD_VIDEO_HELP) return Kind::Helper;
    if (videoType == REWARD_VIDEO_STANDARD) return Kind::Neutral;
    return std::nullopt;
}

// ---- Set-up ----

void RewardAdManagerPlexar::setUp() {
    // Handed to the auto mode of each included kind. It is separate from customUIFunction_, which
    // the game supplies later and which the requests test.
    const bool useGameGUI = sub("customUI") == "true";
    if (useGameGUI) debug("RewardAdManagerPlexar::useCustomUI");
    if (sub("includeSuccess") == "true") {
        debug("RewardAdManagerPlexar::includeSuccess");
        if (auto keywords = sub("successFilter")) {
            debug("RewardAdManagerPlexar::successFilter - " + *keywords);
            // No filter name is given here, so it travels to the connector as null and only the
            // keywords are set.
            plexar_->filterSuccessAds(std::nullopt, *keywords);
        }
        plexar_->setSuccessAdsAutoMode(sub("successTitle"), sub("successText"), useGameGUI);
    }
    if (sub("includeHelper") == "true") {
        debug("RewardAdManagerPlexar::includeHelper");
        if (auto keywords = sub("helperFilter")) {
            debug("RewardAdManagerPlexar::helperFilter - " + *keywords);
            plexar_->filterHelperAds(std::nullopt, *keywords);
        }
        // "Reward:" and "OK" are fixed texts, while the title and the other text come from
        // settings and travel as null when missing.
        plexar_->setHelperAdsAutoMode(sub("helperTitle"), "Reward:", sub("helperText"), "OK", useGameGUI);
    }
    if (sub("includeNeutral") == "true") {
        debug("RewardAdManagerPlexar::includeNeutral");
        if (auto keywords = sub("neutralFilter")) {
            debug("RewardAdManagerPlexar::neutralFilter - " + *keywords);
            // Neutral keywords are stored under a filter name, because neutral ads come in two
            // filters with a readiness flag each.
            plexar_->filterNeutralAds(FIRST_NEUTRAL, *keywords);
        }
        plexar_->setNeutralAdsAutoMode(sub("neutralTitle"), sub("neutralText"), useGameGUI);
    }
    // Independent of includeNeutral. Only keywords are set here, since the neutral auto mode takes
    // no filter name and is set in the block above.
    if (sub("includeSecondNeutral") == "true") {
        debug("RewardAdManagerPlexar::includeSecondNeutral");
        if (auto keywords = sub("secondNeutralFilter")) {
            debug("RewardAdManagerPlexar::secondNeutralFilter - " + *keywords);
            plexar_->filterNeutralAds(SECOND_NEUTRAL, *keywords);
        }
    }
    // Sent even when no kind is included, and last, so that the filters and modes precede it.
    plexar_->rewardedAdSetupComplete();
}

void RewardAdManagerPlexar::attachListeners() {
    eventDispatcher_ = std::make_shared<rt::EventDispatcher>();
    // An event of another class yields empty text instead of a null access.
    auto param = [](rt::Event& event) {
        auto* plexarEvent = event.as<PlexarEvent>();
        return plexarEvent ? plexarEvent->param : std::string();
    };
    // Builds the listener for one neutral readiness report. The inner function copies ready, code
    // and param because it outlives this method; the filter named by each report then selects
    // which of the two neutral flags is written.
    auto neutralReady = [this, param](bool ready, const char* code) {
        return [this, param, ready, code](rt::Event& event) {
            const std::string filter = param(event);
            debug(std::string(code) + "-" + filter);
            readyFlag(Kind::Neutral, filter) = ready;
        };
    };
    const std::pair<const char*, rt::Listener> own[] = {
        {PlexarEvent::PLEXAR_VIRTUAL_CURRENCY_GRANTED, [this](rt::Event& e) { onCurrencyGranted(e); }},
        {PlexarEvent::PLEXAR_SUCCESS_REWARDED_AD_READY, [this](rt::Event&) { readyReward_ = true; }},
        {PlexarEvent::PLEXAR_SUCCESS_REWARDED_AD_UNAVAILABLE, [this](rt::Event&) { readyReward_ = false; }},
        {PlexarEvent::PLEXAR_SUCCESS_REWARDED_AD_DISMISSED, [this](rt::Event&) { dismissed("achieve"); }},
        {PlexarEvent::PLEXAR_SUCCESS_REWARDED_AD_FAILED, [this](rt::Event&) { failed("achieve"); }},
        {PlexarEvent::PLEXAR_SUCCESS_REWARD_GRANTED, [this](rt::Event&) { granted("achieve"); }},
        {PlexarEvent::PLEXAR_HELPER_REWARDED_AD_READY, [this](rt::Event&) { readyHelp_ = true; }},
        {PlexarEvent::PLEXAR_HELPER_REWARDED_AD_UNAVAILABLE, [this](rt::Event&) { readyHelp_ = false; }},
        {PlexarEvent::PLEXAR_HELPER_REWARDED_AD_DISMISSED, [this](rt::Event&) { dismissed("help"); }},
        {PlexarEvent::PLEXAR_HELPER_REWARDED_AD_FAILED, [this](rt::Event&) { failed("help"); }},
        {PlexarEvent::PLEXAR_HELPER_REWARD_GRANTED, [this](rt::Event&) { granted("helper"); }},
        {PlexarEvent::PLEXAR_NEUTRAL_REWARDED_AD_READY,
         neutralReady(true, PlexarEvent::PLEXAR_NEUTRAL_REWARDED_AD_READY)},
        {PlexarEvent::PLEXAR_NEUTRAL_REWARDED_AD_UNAVAILABLE,
         neutralReady(false, PlexarEvent::PLEXAR_NEUTRAL_REWARDED_AD_UNAVAILABLE)},
        {PlexarEvent::PLEXAR_NEUTRAL_REWARDED_AD_DISMISSED, [this](rt::Event&) { dismissed("standard"); }},
        {PlexarEvent::PLEXAR_NEUTRAL_REWARDED_AD_FAILED, [this](rt::Event&) { failed("standard"); }},
        {PlexarEvent::PLEXAR_NEUTRAL_REWARD_GRANTED, [this](rt::Event&) { granted("standard"); }},
    };
    // The dispatcher keeps its own copies of the listeners, so the local table may go out of scope
    // afterwards.
    for (const auto& [type, listener] : own) eventDispatcher_->addEventListener(type, listener);

    // The interstitial reports go to the connector's interstitial manager, held weakly: the
    // statics may be replaced.
    std::weak_ptr<InterstitialAdManagerPlexar> interstitials =
        std::dynamic_pointer_cast<InterstitialAdManagerPlexar>(QVGameWrapper::interstitialAdManager);
    // Also true when no interstitial manager is installed yet, so that manager must be in place
    // before this one is constructed. The forwarding listeners are still added below, but their
    // lock fails and they do nothing.
    if (interstitials.expired())
        rt::Trace::trace("[RewardAdManagerPlexar] the interstitial manager is not the connector's: "
                         "its reports reach no one");
    using Method = void (InterstitialAdManagerPlexar::*)(rt::Event&);
    const std::pair<const char*, Method> forwarded[] = {
        {PlexarEvent::PLEXAR_INTERSTITIAL_ADS_AVAILABLE, &InterstitialAdManagerPlexar::onInterstitialAdsAvailable},
        {PlexarEvent::PLEXAR_INTERSTITIAL_AD_DISMISSED, &InterstitialAdManagerPlexar::onInterstitialAdDismissed},
        {PlexarEvent::PLEXAR_INTERSTITIAL_AD_FAILED, &InterstitialAdManagerPlexar::onInterstitialAdFailed},
    };
    for (const auto& entry : forwarded) {
        const Method method = entry.second;
        // The lock holds the manager for the length of the call, so replacing the static from
        // inside the handler cannot destroy it midway.
        eventDispatcher_->addEventListener(entry.first, [interstitials, method](rt::Event& event) {
            if (auto manager = interstitials.lock()) ((*manager).*method)(event);
        });
    }
    // Handed over only after every listener is attached; until then the connector has no target
    // from this manager and no report can meet a half-filled dispatcher.
    plexar_->setEventDispatcher(eventDispatcher_);
}

// ---- Outcomes ----

void RewardAdManagerPlexar::granted(const std::string& word) {
    tracked("rewardComplete-plexar-" + word);
    // Remembered for the dismissal report that may follow. The flag stays set until the next
    // request of a known or unknown type clears it.
    rewardGranted_ = true;
    debug("rewardGranted true");
    notifyGame(GameWrapper::CMD_REWARD_VIDEO_COMPLETE);
}

// Closing the ad counts as a failure unless a grant came first. A grant followed by a dismissal
// sends the game the complete message and then the dismissed message; a dismissal alone sends the
// fail message.
void RewardAdManagerPlexar::dismissed(const std::string& word) {
    tracked("rewardDismissed-plexar-" + word);
    notifyGame(rewardGranted_ ? GameWrapper::CMD_REWARD_VIDEO_DISMISSED : GameWrapper::CMD_REWARD_VIDEO_FAIL);
}

// Reports failure whatever rewardGranted_ says, and leaves that flag as it is.
void RewardAdManagerPlexar::failed(const std::string& word) {
    tracked("rewardFail-plexar-" + word);
    notifyGame(GameWrapper::CMD_REWARD_VIDEO_FAIL);
}

// Reads an optional sign and the digits after it, ignoring what follows: "25 coins" gives 25 and
// "-3" gives -3. Empty text, a lone sign, leading spaces or a value outside int32_t give none.
std::optional<int32_t> RewardAdManagerPlexar::currencyAmount(const std::string& param) {
    size_t i = 0;
    bool negative = false;
    if (i < param.size() && (param[i] == '-' || param[i] == '+')) negative = param[i++] == '-';
    const size_t digitsStart = i;
    int64_t amount = 0;
    // The negative side reaches one further, to 2147483648, so "-2147483648" is accepted while
    // "2147483648" is not. Widening before the negation matters because the int32_t minimum has no
    // positive counterpart in that type.
    const int64_t limit = negative ? -int64_t{std::numeric_limits<int32_t>::min()} : std::numeric_limits<int32_t>::max();
    for (; i < param.size() && std::isdigit(static_cast<unsigned char>(param[i])); ++i) {
        amount = amount * 10 + (param[i] - '0');
        // Checked at each digit, which keeps amount small enough that the next multiplication by
        // ten cannot overflow int64_t, however long the text is.
        if (amount > limit) return std::nullopt;
    }
    // No digit was read, which must stay distinct from a genuine amount of 0.
    if (i == digitsStart) return std::nullopt;
    return static_cast<int32_t>(negative ? -amount : amount);
}

void RewardAdManagerPlexar::onCurrencyGranted(rt::Event& event) {
    auto* plexarEvent = event.as<PlexarEvent>();
    const std::string param = plexarEvent ? plexarEvent->param : std::string();
    debug("RewardAdManagerPlexar::currencyGranted::" + param);
    // Without a function from listenForCurrencyEvent the grant is only logged; it is not kept for
    // a function supplied later.
    if (!currencyFunction_.isFunction()) return;
    std::optional<int32_t> amount = currencyAmount(param);
    if (!amount) return;
    rt::Value function = currencyFunction_;  // the game may hand in another while it runs
    function({rt::Value(*amount)});
}

// ---- Kinds, flags and shows ----

bool& RewardAdManagerPlexar::readyFlag(Kind kind, const std::optional<std::string>& filter) {
    switch (kind) {
        case Kind::Success: return readyReward_;
        case Kind::Helper: return readyHelp_;
        case Kind::Neutral: break;
    }
    // No filter means the first neutral one, and every name other than FIRST_NEUTRAL shares the
    // second flag. The result is a reference so that listeners and show can write through the same
    // selection the checks read.
    return !filter || *filter == FIRST_NEUTRAL ? readyStandard_ : readyStandard2_;
}

// Asks the connector afresh each time; none comes back when the call fails or gives no name.
std::optional<std::string> RewardAdManagerPlexar::networkName(Kind kind, const std::optional<std::string>& filter) const {
    switch (kind) {
        case Kind::Success: return plexar_->getSuccessAdNetworkName(filter);
        case Kind::Helper: return plexar_->getHelperAdNetworkName(filter);
        case Kind::Neutral: break;
    }
    return plexar_->getNeutralAdNetworkName(filter);
}

// Tells whether the network brings its own opt-in screen. A failed connector call reads as false,
// which leads to the game's function if there is one.
bool RewardAdManagerPlexar::providesGUI(Kind kind, const std::optional<std::string>& filter) const {
    switch (kind) {
        case Kind::Success: return plexar_->doesSuccessAdProvideGUI(filter);
        case Kind::Helper: return plexar_->doesHelperAdProvideGUI(filter);
        case Kind::Neutral: break;
    }
    return plexar_->doesNeutralAdProvideGUI(filter);
}

void RewardAdManagerPlexar::show(Kind kind, const std::optional<std::string>& filter) {
    switch (kind) {
        case Kind::Success: plexar_->showSuccessAd("success", filter); break;
        case Kind::Helper: plexar_->showHelperAd("helper", filter); break;
        case Kind::Neutral: plexar_->showNeutralAd("neutral", filter); break;
    }
    // The ad counts as used up once shown, so availability stays false until the connector reports
    // this kind ready again.
    readyFlag(kind, filter) = false;
}

// Lets the game ask the player instead of showing the ad. Callers must have checked that
// customUIFunction_ is a function; the ad is shown only if the game then answers with an accepted
// opt-in.
void RewardAdManagerPlexar::showCustomOptIn(const std::optional<std::string>& name) {
    debug("RewardAdManager::showCustomOptIn");
    track("rewardStats-showCustomOptIn-" + shown(name));
    track("rewardStats-showCustomOptIn-" + currentVideoType_ + "-" + shown(name));
    // Called through a copy, since the game may supply another function while this one runs.
    rt::Value function = customUIFunction_;
    function({rt::Value(currentVideoType_), rt::Value(currentVideoTitle_)});
}

// ---- The contract ----

bool RewardAdManagerPlexar::isRewardedVideoAvailable(const std::string& videoType, const std::string& videoTitle,
                                                     const std::string&, const std::string&) {
    debug("isRewardedVideoAvailable:" + videoType);
    track("isRewardedVideoAvailable-" + videoType);
    // The check has a lasting effect: requestRewardedVideo takes no type and uses the one stored
    // here, so a check for another type in between changes what is requested.
    currentVideoType_ = videoType;
    currentVideoTitle_ = videoTitle;
    std::optional<Kind> kind = kindOf(videoType);
    // The unfiltered check reads the first neutral filter only.
    return kind && readyFlag(*kind, std::nullopt);
}

// Stores the type like the unfiltered check, but lets the filter pick between the two neutral
// flags. For success and helper the filter has no influence on the answer.
bool RewardAdManagerPlexar::isRewardedVideoAvailableFiltered(const std::string& videoType,
                                                             const std::optional<std::string>& filterName) {
    debug("isRewardedVideoAvailableFiltered:" + videoType + "-" + shown(filterName));
    track("isRewardedVideoAvailableFiltered-" + videoType + "-" + shown(filterName));
    currentVideoType_ = videoType;
    std::optional<Kind> kind = kindOf(videoType);
    return kind && readyFlag(*kind, filterName);
}

// Requests the type stored by the latest check or filtered request. Readiness is not tested here;
// that is left to the caller.
void RewardAdManagerPlexar::requestRewardedVideo() {
    debug("RewardAdManagerPlexar::requestRewardedVideo");
    track("requestRewardedVideo-" + currentVideoType_);
    // A grant left from an earlier video would otherwise make a dismissal of this one count as
    // rewarded.
    rewardGranted_ = false;
    debug("rewardGranted false");
    std::optional<Kind> kind = kindOf(currentVideoType_);
    if (!kind) return;
    const std::optional<std::string> filter =
        *kind == Kind::Neutral ? std::optional<std::string>(FIRST_NEUTRAL) : std::nullopt;
    // Kept for the statistics that the opt-in answer sends later.
    currentProvider_ = networkName(*kind, filter);
    // Shown directly when the network has its own screen or the game supplied none; otherwise the
    // ad waits for the opt-in answer.
    if (providesGUI(*kind, std::nullopt) || !customUIFunction_.isFunction()) {
        show(*kind, filter);
        return;
    }
    showCustomOptIn(networkName(*kind, filter));
}

// Takes the type from the caller and stores it, because customOptInFiltered receives only the
// filter and relies on this type.
void RewardAdManagerPlexar::requestRewardedVideoFiltered(const std::string& videoType,
                                                         const std::optional<std::string>& filterName) {
    debug("RewardAdManagerPlexar::requestRewardedVideoFiltered");
    track("requestRewardedVideoFiltered-" + videoType + "-" + shown(filterName));
    currentVideoType_ = videoType;
    rewardGranted_ = false;
    debug("rewardGranted false");
    std::optional<Kind> kind = kindOf(videoType);
    if (!kind) return;
    std::optional<std::string> filter = filterName;
    // A neutral request without a filter falls back to the first one, matching the flag readyFlag
    // picks for a missing filter.
    if (*kind == Kind::Neutral && !filter) filter = FIRST_NEUTRAL;
    // For success and helper the provider is looked up without a filter, while the display still
    // receives the filter as given.
    const std::optional<std::string> nameFilter = *kind == Kind::Neutral ? filter : std::nullopt;
    currentProvider_ = networkName(*kind, nameFilter);
    if (providesGUI(*kind, filter) || !customUIFunction_.isFunction()) {
        show(*kind, filter);
        return;
    }
    showCustomOptIn(networkName(*kind, filter));
}

// A value that is no function is accepted too and makes later requests show their ads directly.
void RewardAdManagerPlexar::supplyRewardUI(const rt::Value& showFunction) {
    debug("RewardAdManagerPlexar::supplyRewardUI");
    customUIFunction_ = showFunction;
}

// Replaces the earlier function; onCurrencyGranted tests whether the value can be called.
void RewardAdManagerPlexar::listenForCurrencyEvent(const rt::Value& currencyFunction) {
    debug("RewardAdManagerPlexar::listenForCurrencyEvent");
    currencyFunction_ = currencyFunction;
}

// The game's answer to showCustomOptIn. It relies on the type and provider left by the request,
// and sends statistics for both answers before acting.
void RewardAdManagerPlexar::customOptIn(bool optIn) {
    const std::string provider = shown(currentProvider_);
    const std::string word = optIn ? "rewardStats-customOptIn-" : "rewardStats-customOptOut-";
    tracked(word + provider);
    track(word + currentVideoType_ + "-" + provider);
    // Declining ends here without a message to the game, which made the choice itself.
    if (!optIn) return;
    std::optional<Kind> kind = kindOf(currentVideoType_);
    // The neutral ad shows under its first filter, as the unfiltered request shows it.
    if (kind) show(*kind, *kind == Kind::Neutral ? std::optional<std::string>(FIRST_NEUTRAL) : std::nullopt);
}

void RewardAdManagerPlexar::customOptInFiltered(bool optIn, const std::optional<std::string>& filterName) {
    const std::string provider = shown(currentProvider_);
    tracked("rewardStats-customOptInFiltered-" + provider);
    track("rewardStats-customOptInFiltered-" + currentVideoType_ + "-" + provider + "-" + shown(filterName));
    if (!optIn) return;
    std::optional<Kind> kind = kindOf(currentVideoType_);
    if (!kind) return;
    std::optional<std::string> filter = filterName;
    // The same fallback as in the filtered request, so the ad shown is the one whose network was
    // named to the statistics.
    if (*kind == Kind::Neutral && !filter) filter = FIRST_NEUTRAL;
    show(*kind, filter);
}

// The offer wall has no call of its own here; it is reached by reporting an achievement named
// OFFER_WALL.
void RewardAdManagerPlexar::showCurrencyOffer() {
    debug("RewardAdManagerPlexar::showCurrencyOffer");
    plexar_->reportAchievement(OFFER_WALL);
}

// Each state is passed to the connector as a screen name; no matching leaveGameScreen is sent from
// this class.
void RewardAdManagerPlexar::reportGameState(const std::string& state) {
    debug("RewardAdManagerPlexar::reportGameState - " + state);
    plexar_->enterGameScreen(state, true);
}

void RewardAdManagerPlexar::registerForNotifications() { plexar_->enablePushNotifications(); }

}  // namespace adservices::airconnector
