// The wrapper API's members that hand their work to a service: coins, game data, rewarded
// videos, the device id, files, config variables, sharing, local notifications and tracking.
#include <cmath>

#include <nlohmann/json.hpp>

#include "adservices/IRewardAdManager.h"
#include "qvgamewrapper/FileStorage.h"
#include "qvgamewrapper/GameConfig.h"
#include "qvgamewrapper/QVGameWrapper.h"
#include "qvgamewrapper/WrapperAPI.h"
#include "qvgamewrapper/seams/IQVCoinsAPI.h"
#include "qvgamewrapper/seams/ISharingManager.h"
#include "runtime/core/EventLoop.h"
#include "runtime/core/Trace.h"
#include "runtime/storage/ValueJson.h"
#include "runtime/system/SystemPorts.h"
#include "services/apis/QVGameDataAPI.h"
#include "services/tracking/TrackingManager.h"
#include "services/wrappertools/ZEMO.h"

namespace qvgamewrapper {

namespace {
void debug(const std::string& text) { QVGameWrapper::textDebug(text); }

// A service's JSON reply as the dynamic value the game's callback receives; null for what a
// stored object could not hold.
rt::Value replyValue(const nlohmann::json& reply) {
    // The reply is wrapped in an object before it is read, so a reply that is a bare number, text
    // or list takes the same path as an object. A reply of 5 becomes {"reply":5}, and get("reply")
    // hands back the 5.
    auto holder = rt::ValueJson::read(nlohmann::json{{"reply", reply}}.dump());
    return holder ? (*holder)->get("reply") : rt::Value::null();
}

// The game's callback as a reply handler; none for a value that is no function.
services::QVGameDataAPI::Handler replyHandler(const rt::Value& callback) {
    // The empty handler stands for "not interested", so a game may leave out either callback.
    if (!callback.isFunction()) return nullptr;
    // The callback is captured by value because the reply arrives through a handler the service
    // holds, after the member that made it may have returned. The game's function gets the reply
    // as its one argument.
    return [callback](const nlohmann::json& reply) { callback({replyValue(reply)}); };
}

// The rewarded-video manager, after the member's debug line.
std::shared_ptr<adservices::IRewardAdManager> rewardManager(const char* member) {
    // The line is written before anyone looks at the manager, so the debug text shows the game's
    // call even when there is no manager to take it. Callers must test the returned pointer, which
    // may be null.
    debug(std::string("GameWrapper:") + member);
    return QVGameWrapper::rewardAdManager;
}
}  // namespace

// Both ids are stored before the service is looked up, so they are kept even when there is no
// coins service. With one, the currency schemas are requested, the device is logged in, and a
// login handler is set that grants the app install.
void WrapperAPI::coinsInit(const std::string& coinsAppId, int32_t coinsGameId) {
    coinsAppId_ = coinsAppId;
    coinsGameId_ = coinsGameId;
    auto coins = seams::QVCoinsAPISeam::get();
    if (!coins) return;
    coins->getCurrencySchemas();
    // getDeviceId answers kUnknownDevice when no id can be read, so the login is still sent in
    // that case.
    coins->loginFromDevice(getDeviceId(), coinsGameId);
    // The login reply is not read: a login only means the install of this app can be granted.
    coins->setOnAuth([coinsAppId](const rt::ValueList&) {
        // The service is looked up again when the login answers, as it may be gone by then; in
        // that case the grant is dropped. Only the app id is captured, so the handler does not
        // depend on this object's lifetime.
        if (auto client = seams::QVCoinsAPISeam::get()) client->grantAppInstall(coinsAppId);
        return rt::Value();
    });
}

// A missing service reads as not logged in, so the game needs no separate check for it.
bool WrapperAPI::coinsGetLoggedIn() const {
    auto coins = seams::QVCoinsAPISeam::get();
    return coins && coins->loggedIn();
}

std::string WrapperAPI::coinsGetUsername() const {
    auto coins = seams::QVCoinsAPISeam::get();
    // The user name is asked for only after a login; both a missing service and a logged-out one
    // give kGuest.
    return coins && coins->loggedIn() ? coins->username() : kGuest;
}

// Without a coins service nothing happens and neither callback runs, so a game cannot count on
// getting one of the two answers. The amount is passed on without a range check.
void WrapperAPI::coinsGrant(const std::string& currency, int32_t amount, const std::string& reason,
                            const std::string& trigger, const rt::Value& onSuccess, const rt::Value& onFailure) {
    if (auto coins = seams::QVCoinsAPISeam::get())
        coins->grantCurrency(currency, amount, reason, trigger, onSuccess, onFailure);
}

// Follows the same rule as coinsGrant: with no service the request is dropped without calling
// onFailure.
void WrapperAPI::coinsSpend(const std::string& currency, int32_t amount, const std::string& reason,
                            const std::string& trigger, const rt::Value& onSuccess, const rt::Value& onFailure) {
    if (auto coins = seams::QVCoinsAPISeam::get())
        coins->spendCurrency(currency, amount, reason, trigger, onSuccess, onFailure);
}

// The two callbacks are turned into JSON handlers by replyHandler, so the game sees dynamic values
// and not the service's JSON. A value that is no function becomes an empty handler.
void WrapperAPI::gamedataSubscribeEmail(const std::string& email, const std::string& name, const rt::Value& onSuccess,
                                        const rt::Value& onFailure) {
    services::QVGameDataAPI::subscribe(email, name, replyHandler(onSuccess), replyHandler(onFailure));
}

void WrapperAPI::gamedataLogStat(int32_t stat, const std::string& data, const rt::Value& onSuccess,
                                 const rt::Value& onFailure) {
    services::QVGameDataAPI::logStat(stat, data, replyHandler(onSuccess), replyHandler(onFailure));
}

void WrapperAPI::requestRewardedVideo() {
    // Holding the shared pointer in the condition keeps the manager alive for the length of the
    // call, even if the wrapper's own pointer is replaced meanwhile. The other rewarded-video
    // members do the same.
    if (auto manager = rewardManager("requestRewardedVideo")) manager->requestRewardedVideo();
}

// A filter of none is handed on as none, which stays distinct from a filter with an empty name.
void WrapperAPI::requestRewardedVideoFiltered(const std::string& videoType,
                                              const std::optional<std::string>& filterName) {
    if (auto manager = rewardManager("requestRewardedVideoFiltered"))
        manager->requestRewardedVideoFiltered(videoType, filterName);
}

bool WrapperAPI::isRewardedVideoAvailable(const std::string& videoType, const std::string& videoTitle,
                                          const std::string& bonusOffer, const std::string& bonusConfirmation) {
    auto manager = rewardManager("isRewardedVideoAvailable");
    // No manager means no video, so the game gets false and not an error.
    return manager && manager->isRewardedVideoAvailable(videoType, videoTitle, bonusOffer, bonusConfirmation);
}

bool WrapperAPI::isRewardedVideoAvailableFiltered(const std::string& videoType,
                                                  const std::optional<std::string>& filterName) {
    auto manager = rewardManager("isRewardedVideoAvailableFiltered");
    return manager && manager->isRewardedVideoAvailableFiltered(videoType, filterName);
}

void WrapperAPI::customOptIn(bool optIn) {
    if (auto manager = rewardManager("customOptIn")) manager->customOptIn(optIn);
}

void WrapperAPI::customOptInFiltered(bool optIn, const std::optional<std::string>& filterName) {
    if (auto manager = rewardManager("customOptInFiltered")) manager->customOptInFiltered(optIn, filterName);
}

// The value goes to the manager as it came, without the function check that replyHandler makes for
// game data callbacks.
void WrapperAPI::listenForCurrencyEvent(const rt::Value& currencyFunction) {
    if (auto manager = rewardManager("listenForCurrencyEvent")) manager->listenForCurrencyEvent(currencyFunction);
}

void WrapperAPI::showCurrencyOffer() {
    if (auto manager = rewardManager("showCurrencyOffer")) manager->showCurrencyOffer();
}

void WrapperAPI::supplyRewardUI(const rt::Value& showFunction) {
    if (auto manager = rewardManager("supplyRewardUI")) manager->supplyRewardUI(showFunction);
}

// A failed lookup can show itself as an exception or as an empty text. Both leave id empty and so
// end in kUnknownDevice; only the exception is traced.
std::string WrapperAPI::getDeviceId() const {
    std::string id;
    try {
        id = services::ZEMO::getZEMO();
    } catch (const std::exception& e) {
        rt::Trace::trace(std::string("[GameWrapper] no device id: ") + e.what());
    }
    // The device-id extension answers the empty text when its call fails.
    return id.empty() ? kUnknownDevice : id;
}

std::string WrapperAPI::getFilePath(const std::string& name) const { return FileStorage::getFilePath(name); }

// None means the variable is not set; the member table turns it into null for the game.
std::optional<std::string> WrapperAPI::getConfigVariable(const std::string& name) const {
    return GameConfig::get(name);
}

void WrapperAPI::scheduleLocalNotification(double seconds, const std::string& title, const std::string& message) {
    rt::LocalNotifications& notifications = rt::SystemPorts::localNotifications();
    // A platform without local notifications ends the call here with no trace, before the delay is
    // checked.
    if (!notifications.supported()) return;
    rt::EventLoop* loop = rt::EventLoop::current();
    // The loop supplies the clock, and a delay that is infinite or not a number would give a fire
    // time that is no date. A negative delay passes this test and gives a time in the past.
    if (!loop || !std::isfinite(seconds)) {
        rt::Trace::trace("[GameWrapper] local notification \"" + title + "\" not scheduled: " +
                         (loop ? "the delay " + rt::Value(seconds).toText() + " is no time" : "no clock"));
        return;
    }
    debug("Scheduling local notification:" + title + " in " + rt::Value(seconds).toText() + " seconds");
    rt::LocalNotification notification;
    // Every notification scheduled here carries this same id, so two of them cannot be told apart
    // by it.
    notification.id = kLocalNotificationId;
    // The fire time is absolute, in milliseconds since the epoch: a delay of 90 seconds adds 90000
    // to the clock's present reading.
    notification.fireEpochMs = loop->clock().epochMs() + seconds * 1000.0;
    notification.title = title;
    notification.message = message;
    notifications.schedule(notification);
}

void WrapperAPI::shareImage(std::shared_ptr<rt::BitmapData> picture, const std::string& title,
                            const std::string& message) {
    debug("GameWrapper: Sharing Image");
    // The picture is moved on, so this call keeps no hold on it. It is not checked for null here,
    // and without a sharing manager the request ends with the debug line alone.
    if (auto sharing = seams::SharingManagerSeam::get()) sharing->shareImage(std::move(picture), title, message);
}

void WrapperAPI::shareText(const std::string& title, const std::string& message) {
    debug("GameWrapper: Sharing Text");
    if (auto sharing = seams::SharingManagerSeam::get()) sharing->shareText(title, message);
}

void WrapperAPI::logEvent(const std::string& eventName, const rt::Value& params) {
    debug("GameWrapper::logEvent:: " + eventName);
    // The parameters go on as the dynamic value the game gave, undefined included when the game
    // left them out.
    services::TrackingManager::trackCustomEventWithParams(eventName, params);
}

void WrapperAPI::onDSOReady() {
    dsoReady = true;
    debug("GameWrapper::onDSOReady");
}

void WrapperAPI::onDSOFailed() {
    dsoReady = true;
    debug("GameWrapper::onDSOFailed");
}

}  // namespace qvgamewrapper
