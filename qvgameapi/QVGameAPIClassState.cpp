#include "qvgameapi/QVGameAPIClassState.h"

#include <exception>
#include <optional>
#include <string_view>

#include "qvgameapi/CoinsAPI.h"
#include "qvgameapi/ConfigAPI.h"
#include "qvgameapi/ContainerNames.h"
#include "qvgameapi/GamedataAPI.h"
#include "qvgameapi/InsightsAPI.h"
#include "qvgameapi/ListenerContainer.h"
#include "qvgameapi/QVGameAPIErrors.h"
#include "qvgameapi/QVGameAPIInstance.h"
#include "qvgameapi/QVGameEvent.h"
#include "runtime/core/Trace.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/dynamic/Object.h"
#include "runtime/modules/ModuleScope.h"

namespace qvgameapi {

namespace {

// Holds the state in the load's class-wide slot, so it goes with the load.
struct LoadSlot {
    std::shared_ptr<QVGameAPIClassState> state = std::make_shared<QVGameAPIClassState>();
};

// The event type a wrapper message turns into, or null for messages the game drops.
const char* eventTypeOf(const std::string& message) {
    static const std::pair<const char*, const char*> kMap[] = {
        {names::CMD_SET_PLATFORM, QVGameEvent::SETTING_PLATFORM},
        {names::CONTAINER_GAME_PAUSING, QVGameEvent::GAME_PAUSING},
        {names::CONTAINER_GAME_RESUMED, QVGameEvent::GAME_RESUMED},
        {names::CONTAINER_MORE_GAMES_SHOWING, QVGameEvent::MORE_GAMES_SHOWING},
        {names::CONTAINER_MORE_GAMES_DISMISSED, QVGameEvent::MORE_GAMES_DISMISSED},
        {names::CONTAINER_GAME_QUITTING, QVGameEvent::GAME_QUITTING},
        {names::CONTAINER_BACK_BUTTON_PRESSED, QVGameEvent::USER_PRESSED_BACK_BUTTON},
        {names::CONTAINER_PROFILE_CHANGED, QVGameEvent::PROFILE_CHANGED},
    };
    for (const auto& [msg, type] : kMap)
        if (message == msg) return type;
    return nullptr;
}

// Sets a flag for as long as it lives and restores what it was.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = was_; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
    bool was_;
};

}  // namespace

QVGameAPIClassState::QVGameAPIClassState() = default;
QVGameAPIClassState::~QVGameAPIClassState() = default;

std::shared_ptr<QVGameAPIClassState> QVGameAPIClassState::of(rt::ModuleScope& scope) {
    auto& state = scope.state<LoadSlot>().state;
    state->owner_ = scope.owner();
    return state;
}

std::shared_ptr<CoinsAPI> QVGameAPIClassState::coins() {
    if (!coins_) coins_ = std::make_shared<CoinsAPI>(weak_from_this());
    return coins_;
}

std::shared_ptr<InsightsAPI> QVGameAPIClassState::insights() {
    if (!insights_) insights_ = std::make_shared<InsightsAPI>(weak_from_this());
    return insights_;
}

std::shared_ptr<QVGameAPIInstance> QVGameAPIClassState::create(std::shared_ptr<rt::DisplayObject> stage,
                                                               const std::string& gameId) {
    if (instance_) throw rt::ScriptError(errors::ALREADY_INITIALIZED);
    creating_ = true;
    std::shared_ptr<QVGameAPIInstance> made;
    try {
        made = std::make_shared<QVGameAPIInstance>(weak_from_this(), std::move(stage), gameId);
    } catch (...) {
        creating_ = false;
        throw;
    }
    platform = "willBeSetAfterAPIReadyEvent";
    instance_ = made;
    gamedata_ = std::make_shared<GamedataAPI>(weak_from_this());
    config_ = std::make_shared<ConfigAPI>();
    creating_ = false;
    return made;
}

std::shared_ptr<QVGameAPIInstance> QVGameAPIClassState::requireInstance() const {
    if (!instance_) throw rt::ScriptError(errors::NOT_INITIALIZED);
    return instance_;
}

void QVGameAPIClassState::gameReady() {
    if (gameReadyFlag_) return;
    gameReadyFlag_ = true;
    if (containerReadyFlag_) complete();
}

void QVGameAPIClassState::setWrapperAPI(rt::Value wrapper, rt::OwnerId wrapperOwner) {
    wrapperAPI_ = std::move(wrapper);
    wrapperOwner_ = wrapperOwner;
}

void QVGameAPIClassState::containerReady(rt::Value callback, rt::OwnerId callerOwner) {
    callback_ = std::move(callback);
    callbackOwner_ = callerOwner;
    containerReadyFlag_ = true;
    if (gameReadyFlag_) complete();
}

void QVGameAPIClassState::complete() {
    // Held here: a listener of the ready event may dispose the API (quit the game, even drop
    // the module) while the event is still being delivered.
    std::shared_ptr<QVGameAPIClassState> self = shared_from_this();
    std::shared_ptr<QVGameAPIInstance> instance = requireInstance();
    QVGameEvent ready(QVGameEvent::CONTAINER_READY);
    instance->dispatchEvent(ready);
    // A game that was disposed while it handled the ready event is gone for the wrapper:
    // telling it the game is ready now would be about a game that no longer exists.
    if (instance_ != instance) return;
    containerDispatch(names::CMD_GAME_READY, instance->gameId(), {});
}

void QVGameAPIClassState::onContainerMessage(const std::string& type, const rt::Value& list) {
    auto elements = list.list();
    rt::Trace::trace("on container message:" + type + "/" + std::to_string(elements ? elements->size() : 0));
    if (!gameReadyFlag_) {
        rt::Trace::trace("container msg ignored, game not ready.");
        return;
    }
    const char* eventType = eventTypeOf(type);
    if (!eventType) return;
    std::shared_ptr<QVGameAPIInstance> instance = requireInstance();
    std::shared_ptr<QVGameAPIClassState> self = shared_from_this();  // a listener may drop the game
    std::optional<FlagScope> quitting;
    if (std::string_view(eventType) == QVGameEvent::GAME_QUITTING) quitting.emplace(quitUnderWay_);
    QVGameEvent event(eventType);
    instance->dispatchEvent(event);
}

void QVGameAPIClassState::requestQuit(const std::string& gameId) {
    if (quitUnderWay_) return;
    std::shared_ptr<QVGameAPIClassState> self = shared_from_this();  // the wrapper drops the game
    FlagScope quitting(quitUnderWay_);
    containerDispatch(names::CMD_QUIT_GAME, gameId, {});
}

void QVGameAPIClassState::dispose() {
    std::shared_ptr<QVGameAPIInstance> instance = std::move(instance_);
    instance_.reset();
    if (!instance) return;
    auto records = instance->takeListenerRecords();
    for (auto it = records.rbegin(); it != records.rend(); ++it) (*it)->dispose();
}

void QVGameAPIClassState::containerDispatch(const std::string& command, const std::string& gameId, rt::ValueList args) {
    if (!containerReadyFlag_) throw rt::ScriptError(errors::NOT_READY);
    rt::Trace::trace("**dispatch internal:" + command);
    // A copy: the wrapper may bind again (replace the callback) while it handles the command.
    rt::Value callback = callback_;
    rt::OwnerScope asWrapper(callbackOwner_);
    callback({rt::Value(command), rt::Value(gameId), rt::Value(std::move(args))});
}

rt::Value QVGameAPIClassState::apiCall(const std::string& name, rt::ValueList args) {
    std::shared_ptr<rt::Object> wrapper = wrapperAPI_.object();
    if (!wrapper || !wrapper->hasMember(name) || wrapper->get(name).isNone()) return {};
    std::shared_ptr<QVGameAPIClassState> self = shared_from_this();  // the member may unload the game
    std::string message;
    int errorId = 0;
    try {
        rt::OwnerScope asWrapper(wrapperOwner_);
        return wrapper->call(name, args);
    } catch (const rt::ScriptError& e) {
        message = e.what();
        errorId = e.errorId();
    } catch (const std::exception& e) {
        message = e.what();
    }
    containerDispatch(names::CMD_LOG, names::FAILED_GAME_ID,
                      {"failed api call of:" + name + " message:" + message + " error id:" + std::to_string(errorId)});
    return {};
}

}  // namespace qvgameapi
