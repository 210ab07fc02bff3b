#pragma once
#include <memory>
#include <optional>
#include <string>

#include "runtime/core/Owner.h"
#include "runtime/dynamic/Value.h"

namespace rt {
class DisplayObject;
class ModuleScope;
}  // namespace rt

namespace qvgameapi {

class CoinsAPI;
class ConfigAPI;
class GamedataAPI;
class InsightsAPI;
class QVGameAPIInstance;

// The class-wide state of the API for one load of the game module, and the protocol steps
// that work on it: creation, the two-sided handshake, commands to the wrapper, by-name calls
// of the wrapper's members, wrapper messages and disposal. Each load of the module has its
// own (see of()), so a module loaded again starts fresh.
class QVGameAPIClassState : public std::enable_shared_from_this<QVGameAPIClassState> {
public:
    QVGameAPIClassState();
    ~QVGameAPIClassState();

    // The state of that load, made on first use; code the wrapper calls by name runs as the
    // load's owner.
    static std::shared_ptr<QVGameAPIClassState> of(rt::ModuleScope& scope);
    rt::OwnerId owner() const { return owner_; }

    // Fields the wrapper writes and reads by name.
    std::optional<std::string> platform;
    std::string playerName = "NotSet";
    bool gameHandlesBackButton = false;

    // The wrapper object, and the owner its code runs as when the game calls it by name:
    // the wrapper's work must not become the game module's (and die with it).
    const rt::Value& wrapperAPI() const { return wrapperAPI_; }
    void setWrapperAPI(rt::Value wrapper, rt::OwnerId wrapperOwner);

    const std::shared_ptr<GamedataAPI>& gamedata() const { return gamedata_; }
    const std::shared_ptr<ConfigAPI>& config() const { return config_; }
    std::shared_ptr<CoinsAPI> coins();
    std::shared_ptr<InsightsAPI> insights();

    // The single instance; create fails with the already-initialised error while one exists.
    std::shared_ptr<QVGameAPIInstance> create(std::shared_ptr<rt::DisplayObject> stage, const std::string& gameId);
    const std::shared_ptr<QVGameAPIInstance>& instance() const { return instance_; }
    // The instance, or the not-initialised error.
    std::shared_ptr<QVGameAPIInstance> requireInstance() const;
    bool creating() const { return creating_; }

    // The handshake: the second of the two calls completes it.
    void gameReady();
    // `callerOwner`: the owner the callback runs as when a command is sent.
    void containerReady(rt::Value callback, rt::OwnerId callerOwner = rt::kSystemOwner);
    bool isGameReady() const { return gameReadyFlag_; }
    bool isContainerReady() const { return containerReadyFlag_; }

    // One wrapper message; known types become QVGameEvents once the game reported ready.
    void onContainerMessage(const std::string& type, const rt::Value& list);
    // Takes every recorded listener off and forgets the instance; flags and fields stay.
    void dispose();

    // Sends the quit command, unless a quit is already under way: the game's own request is
    // being handled, or the wrapper's quitting message is being delivered. The wrapper answers a
    // quit with that message, so a listener of the quitting event that asks to quit again is
    // ignored instead of starting the shutdown over and over.
    void requestQuit(const std::string& gameId);
    bool quitUnderWay() const { return quitUnderWay_; }

    // Sends one command through the wrapper's callback; the not-ready error before the
    // wrapper's half of the handshake.
    void containerDispatch(const std::string& command, const std::string& gameId, rt::ValueList args);
    // Calls the wrapper member of that name; no result for a missing wrapper or member, and
    // a failure inside the member is logged to the wrapper as a command.
    rt::Value apiCall(const std::string& name, rt::ValueList args = {});

private:
    void complete();

    rt::OwnerId owner_ = rt::kSystemOwner;
    std::shared_ptr<GamedataAPI> gamedata_;
    std::shared_ptr<ConfigAPI> config_;
    std::shared_ptr<CoinsAPI> coins_;
    std::shared_ptr<InsightsAPI> insights_;
    std::shared_ptr<QVGameAPIInstance> instance_;
    rt::Value wrapperAPI_;
    rt::OwnerId wrapperOwner_ = rt::kSystemOwner;
    rt::Value callback_;
    rt::OwnerId callbackOwner_ = rt::kSystemOwner;
    bool gameReadyFlag_ = false;
    bool containerReadyFlag_ = false;
    bool creating_ = false;
    bool quitUnderWay_ = false;
};

}  // namespace qvgameapi
