/*
 * Carries out the API's operations for one created game and keeps track of its listeners. Output
 * takes two paths: command sends a named command with the game id through the wrapper's callback,
 * while call invokes a wrapper member by name and returns its answer. Both need the class state
 * and throw the not-initialised error once it is gone. Listeners are tracked twice: registrations_
 * maps a listener to its dispatcher handle, and records_ lists what disposal must take off.
 */
#include "qvgameapi/QVGameAPIInstance.h"

#include <algorithm>
#include <utility>

#include "qvgameapi/ApiResult.h"
#include "qvgameapi/ContainerNames.h"
#include "qvgameapi/ListenerContainer.h"
#include "qvgameapi/QVGameAPIClassState.h"
#include "qvgameapi/QVGameAPIErrors.h"
#include "qvgameapi/QVGameEvent.h"
#include "runtime/core/Trace.h"
#include "runtime/display/DisplayObject.h"

namespace qvgameapi {

using rt::Value;
using rt::ValueList;

QVGameAPIInstance::QVGameAPIInstance(std::weak_ptr<QVGameAPIClassState> classState,
                                     std::shared_ptr<rt::DisplayObject> stage, std::string gameId)
    : classState_(std::move(classState)), stage_(std::move(stage)), gameId_(std::move(gameId)) {
    // make_shared needs a constructor it can reach, so the creating flag, set only while create
    // runs, is what refuses direct construction.
    auto state = classState_.lock();
    if (!state || !state->creating()) throw rt::ScriptError(errors::USE_CREATE);
}

QVGameAPIInstance::~QVGameAPIInstance() = default;

std::shared_ptr<QVGameAPIClassState> QVGameAPIInstance::classState() const {
    auto state = classState_.lock();
    if (!state) throw rt::ScriptError(errors::NOT_INITIALIZED);
    return state;
}

bool QVGameAPIInstance::isContainerReady() const { return classState()->isContainerReady(); }

void QVGameAPIInstance::gameReady() { classState()->gameReady(); }

void QVGameAPIInstance::addEventListener(const std::string& type, QVListener listener, bool useCapture, int priority,
                                         bool /*useWeakReference*/) {
    if (!listener) return;
    // Adding the same listener twice registers it once with the first priority, so 0 followed by 5
    // stays at 0, but it adds a second record; removeEventListener erases both.
    registerListener(type, listener, useCapture, priority);
    // shared_from_this works because create holds the instance in a shared pointer; the record
    // stores it weakly, so the instance does not keep itself alive.
    auto self = std::static_pointer_cast<QVGameAPIInstance>(shared_from_this());
    records_.push_back(std::make_shared<ListenerContainer>(self, type, std::move(listener), useCapture));
}

void QVGameAPIInstance::removeEventListener(const std::string& type, const QVListener& listener, bool useCapture) {
    unregisterListener(type, listener, useCapture);
    // Without this step the records would hold on to a listener that is already unregistered until
    // the API is disposed.
    std::erase_if(records_, [&](const auto& r) { return r->equals(type, listener, useCapture); });
}

// Leaves the matching record in records_, unlike removeEventListener; disposing a record whose
// registration is gone does nothing.
void QVGameAPIInstance::removeSuperListener(const std::string& type, const QVListener& listener, bool useCapture) {
    unregisterListener(type, listener, useCapture);
}

std::vector<std::shared_ptr<ListenerContainer>> QVGameAPIInstance::takeListenerRecords() {
    // Emptying the list as it is handed over lets dispose walk its own list, unaffected by
    // listeners added or removed meanwhile.
    return std::exchange(records_, {});
}

void QVGameAPIInstance::registerListener(const std::string& type, const QVListener& listener, bool useCapture,
                                         int priority) {
    // The key compares listeners by address, so two separate listeners with the same code count as
    // different, and so does one listener under both capture settings.
    auto key = std::make_tuple(type, useCapture, static_cast<const void*>(listener.get()));
    // A stored handle counts only while the dispatcher still has it; a stale entry falls through
    // and is overwritten below.
    if (auto it = registrations_.find(key); it != registrations_.end() && hasListener(type, it->second, useCapture))
        return;
    // The qualified call reaches the base dispatcher; this class's own addEventListener would add
    // a record and come back here. The handler skips events that are not QVGameEvents.
    rt::ListenerHandle handle = rt::EventDispatcher::addEventListener(
        type,
        [listener](rt::Event& e) {
            if (auto* event = e.as<QVGameEvent>()) (*listener)(*event);
        },
        useCapture, priority);
    registrations_[key] = handle;
}

// Touches registrations_ but not records_, so a record can call it while it is being disposed. An
// unknown key returns false.
bool QVGameAPIInstance::unregisterListener(const std::string& type, const QVListener& listener, bool useCapture) {
    auto it = registrations_.find(std::make_tuple(type, useCapture, static_cast<const void*>(listener.get())));
    if (it == registrations_.end()) return false;
    rt::ListenerHandle handle = it->second;
    registrations_.erase(it);
    return rt::EventDispatcher::removeEventListener(type, handle, useCapture);
}

void QVGameAPIInstance::command(const char* name, ValueList args) {
    classState()->containerDispatch(name, gameId_, std::move(args));
}

// Unlike command, this can succeed before the handshake, as soon as the wrapper object is set; an
// absent wrapper or member gives an empty value.
Value QVGameAPIInstance::call(const char* name, ValueList args) { return classState()->apiCall(name, std::move(args)); }

void QVGameAPIInstance::showMoreGames() { command(names::CMD_SHOW_MORE_GAMES); }
void QVGameAPIInstance::requestPause() { command(names::CMD_PAUSE_GAME); }
void QVGameAPIInstance::requestResume() { command(names::CMD_RESUME_GAME); }
// Goes through the class state instead of command because the state ignores a repeated request
// while a quit is under way.
void QVGameAPIInstance::requestQuit() { classState()->requestQuit(gameId_); }
void QVGameAPIInstance::changeProfile() { command(names::CMD_CHANGE_PROFILE); }
void QVGameAPIInstance::showNextAd() { command(names::CMD_SHOW_NEXT_AD); }
void QVGameAPIInstance::removeAd() { command(names::CMD_REMOVE_AD); }
void QVGameAPIInstance::log(const std::string& text) { command(names::CMD_LOG, {text}); }
void QVGameAPIInstance::customCommand(const std::string& text) { command(names::CMD_CUSTOM_COMMAND, {text}); }
void QVGameAPIInstance::setFrameRate(double rate) { command(names::CMD_SET_FRAME_RATE, {rate}); }
void QVGameAPIInstance::setStageQuality(const std::string& quality) {
    command(names::CMD_SET_STAGE_QUALITY, {quality});
}
void QVGameAPIInstance::showAd(double x, double y) { command(names::CMD_SHOW_AD, {x, y}); }
void QVGameAPIInstance::openAppPurchagePage(const std::string& packageId) {
    command(names::CMD_OPEN_APP_PURCHASE_PAGE, {packageId});
}

void QVGameAPIInstance::submitStat(const std::string& name, int32_t value, bool showLeaderboard,
                                   const std::string& type) {
    // The match is exact and comes before sending: "max" passes, while "Max" throws this error
    // even when the wrapper is not ready.
    if (type != "max" && type != "min" && type != "replace") throw rt::ScriptError(errors::INVALID_STAT_TYPE);
    command(names::CMD_RECEIVE_STAT, {name, value, showLeaderboard, type});
}

void QVGameAPIInstance::showLeaderboard(const std::string& id) { command(names::CMD_SHOW_LEADERBOARD, {id}); }

bool QVGameAPIInstance::isPackageInstalled(const std::string& gameId) {
    rt::Trace::trace("[QVGameAPI] Checking if package is installed: " + gameId);
    return asYesNo(call("isPackageInstalled", {gameId}));
}
bool QVGameAPIInstance::usingGameServices() { return asYesNo(call("usingGameServices")); }
std::optional<std::string> QVGameAPIInstance::getGameServicesName() { return asText(call("getGameServicesName")); }
void QVGameAPIInstance::displayScoreboard(const std::string& id) { call("displayScoreboard", {id}); }
void QVGameAPIInstance::hideScoreboard() { call("hideScoreboard"); }
void QVGameAPIInstance::submitScore(const std::string& id, double score, const std::string& extra) {
    call("submitScore", {id, score, extra});
}
void QVGameAPIInstance::grantAchievement(const std::string& aId) { call("grantAchievement", {aId}); }
void QVGameAPIInstance::showAchievements() { call("showAchievements"); }
bool QVGameAPIInstance::hasAchievement(const std::string& id) { return asYesNo(call("hasAchievement", {id})); }
void QVGameAPIInstance::initChartBoost(const std::string& appId, const std::string& appSignature) {
    call("initChartBoost", {appId, appSignature});
}
void QVGameAPIInstance::chartBoostShowInterstitial(const std::string& location) {
    call("chartBoostShowInterstitial", {location});
}
void QVGameAPIInstance::chartBoostShowMoreApps() { call("chartBoostShowMoreApps"); }
void QVGameAPIInstance::show3rdPartyAd(const std::string& location, const std::string& extraData) {
    // The wrapper's member has a different name from this method, and the lookup uses this exact
    // text.
    call("showAdvertisement", {location, extraData});
}
std::optional<std::string> QVGameAPIInstance::getFilePath(const std::string& filename) {
    return asText(call("getFilePath", {filename}));
}
std::optional<std::string> QVGameAPIInstance::getConfigVariable(const std::string& varName) {
    return asText(call("getConfigVariable", {varName}));
}
void QVGameAPIInstance::initPocketChange(const std::string& id) { call("initPocketChange", {id}); }
void QVGameAPIInstance::showRewardScreen() { call("showRewardScreen"); }
void QVGameAPIInstance::showShopScreen() { call("showShopScreen"); }
void QVGameAPIInstance::showMorePocketChangeGames() { call("showMorePocketChangeGames"); }
void QVGameAPIInstance::reportGameState(const std::string& gameState) { call("reportGameState", {gameState}); }
void QVGameAPIInstance::showRewardsOverlay(const std::string& first, const std::string& second) {
    call("showRewardsOverlay", {first, second});
}
void QVGameAPIInstance::hideRewardsOverlay() { call("hideRewardsOverlay"); }

// Comes from the class state, so instances created one after another in the same load share one
// object.
std::shared_ptr<CoinsAPI> QVGameAPIInstance::coins() const { return classState()->coins(); }

}  // namespace qvgameapi
