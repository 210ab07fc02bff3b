/*
 * Connects the engine to the wrapper API in two stages. Construction registers the functions that
 * scripts can use; the first afterPreloader() creates the API and attaches listeners. From then on
 * wrapper messages update the flags that actions, conditions and values read, and are passed on as
 * engine events. Calls into the wrapper go through ApiCall, so a script error is traced instead of
 * stopping the engine.
 */
#include "plugins/QVGameAPIPlugin/Setup.h"

#include <cctype>
#include <functional>

#include "engine/GameDocument.h"
#include "engine/GameSettings.h"
#include "engine/complexcodes/Event.h"
#include "engine/events/Events.h"
#include "engine/events/ScriptHooks.h"
#include "engine/functions/Actions.h"
#include "engine/functions/Functions.h"
#include "engine/pluginSystem/PlayerPluginInterfacer.h"
#include "engine/variables/SystemVariable.h"
#include "engine/variables/SystemVariables.h"
#include "engine/variables/Variables.h"
#include "plugins/QVGameAPIPlugin/ApiCall.h"
#include "plugins/QVGameAPIPlugin/BridgeAction.h"
#include "plugins/QVGameAPIPlugin/BridgeEvent.h"
#include "plugins/QVGameAPIPlugin/BridgeFlag.h"
#include "plugins/QVGameAPIPlugin/QVInternalAd.h"
#include "plugins/QVGameAPIPlugin/Show3rdPartyAdEveryXSeconds.h"
#include "qvgameapi/QVGameAPI.h"
#include "qvgameapi/QVGameEvent.h"
#include "runtime/display/Stage.h"
#include "runtime/modules/ModuleScope.h"

namespace lumora::bridge {

using qvgameapi::QVGameAPI;
using qvgameapi::QVGameEvent;

namespace {

// Builds the name a function is registered under, so "showAd" becomes "sorrelbyQVGameAPI-showAd".
std::string key(const char* operation) { return std::string(Setup::kTypeWord) + "-" + operation; }

}  // namespace

Setup::Setup() {
    registerFunctions();
    // The English code of gameStateChange spells this preset's name out as text, so a change to
    // the constant must be made there too.
    Functions::presets()[kGameStatesPreset] = {
        {"Main Menu *required*", QVGameAPI::GAMESTATE_MAIN_MENU},
        {"Playing Game *required*", QVGameAPI::GAMESTATE_PLAYING},
        {"Game End *required*", QVGameAPI::GAMESTATE_GAME_END},
        {"Level Select", QVGameAPI::GAMESTATE_LEVEL_SELECT},
        {"Level End", QVGameAPI::GAMESTATE_LEVEL_END},
    };
}

Setup::~Setup() = default;

void Setup::registerFunctions() {
    struct EventEntry {
        const char* operation;
        const char* label;
        const char* eventName;
    };
    const EventEntry events[] = {
        {"onApiReady", "QVGameAPI Ready", kOnApiReady},
        {"unView", "QVGameAPI UnView", kUnView},
        {"reView", "QVGameAPI ReView", kReView},
        {"backButtonPressed", "QVGameAPI Back Button Pressed", kBackButtonPressed},
    };
    // The same key is the map entry and the function's own key, so the lookup name and the
    // "event[" prefix text stay in step.
    for (const auto& e : events) eventFunctions[key(e.operation)] = Functions::create<BridgeEvent>(key(e.operation), e.label, e.eventName);

    using Op = BridgeAction::Operation;
    struct ActionEntry {
        const char* operation;
        Op op;
        const char* label;
        const char* englishCode;
    };
    const ActionEntry actions[] = {
        {"exitGame", Op::ExitGame, "QVGameAPI - Exit Game", ""},
        {"moreGames", Op::MoreGames, "QVGameAPI - Show MoreGames", ""},
        {"morePocketChangeGames", Op::MorePocketChangeGames, "QVGameAPI - Show MorePocketChangeGames", ""},
        {"showShopScreen", Op::ShowShopScreen, "QVGameAPI - Show Shop Screen", ""},
        {"showAd", Op::ShowAd, "QVGameAPI - Show Ad", ""},
        {"hideAd", Op::HideAd, "QVGameAPI - Hide Ad", ""},
        {"nextAd", Op::NextAd, "QVGameAPI - Next Ad", ""},
        {"openApp", Op::OpenApp, "QVGameAPI - Open App",
         "Open App {0, null, air.com.quorvane.gamename, VARIABLEBASED, STRING}"},
        {"gameStateChange", Op::GameStateChange, "QVGameAPI - Game State Change (must set main,playing,and end)",
         "The game is now in the state: {0, null, pick current state, VARIABLEBASED, plugin-sorrelbyQVGameAPI-gameStates}"},
        {"show3rdPartyAd", Op::Show3rdPartyAd, "QVGameAPI - Show 3rd Party Ad", ""},
    };
    // Each action receives this bridge by reference and reads its readiness later, so registering
    // before the API exists is fine.
    for (const auto& a : actions)
        actionFunctions[key(a.operation)] =
            Functions::create<BridgeAction>(*this, a.op, key(a.operation), a.label, a.englishCode);
    // This action has a class of its own because it keeps a repeating timer between runs, and it
    // takes no bridge.
    actionFunctions[key("show3rdPartyAdEveryXSeconds")] =
        Functions::create<Show3rdPartyAdEveryXSeconds>(key("show3rdPartyAdEveryXSeconds"));

    conditionFunctions[key("moreGamesOpen")] = Functions::create<BridgeFlag>(
        *this, BridgeFlag::Flag::MoreGamesOpen, key("moreGamesOpen"), "QVAPI - Is MoreGames Open");
    valueFunctions[key("isAPILoaded")] =
        Functions::create<BridgeFlag>(*this, BridgeFlag::Flag::ApiLoaded, key("isAPILoaded"), "Is the API Loaded");
}

Setup* Setup::reference() {
    // The list holds plug-ins of different kinds; the cast gives null for the others, and the
    // first bridge found is used.
    for (PlayerPluginInterfacerBase* plugin : PlayerPluginInterfacer::pluginsLoaded())
        if (auto* bridge = dynamic_cast<Setup*>(plugin)) return bridge;
    return nullptr;
}

// "My Game 2" becomes "com.quorvane.mygame2". Punctuation is kept, and an empty name leaves just
// the prefix with its final dot.
std::string Setup::gameIdFor(const std::string& name) {
    std::string id = "com.quorvane.";
    for (char c : name) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
        // std::tolower is undefined for negative values other than EOF, which a plain char may
        // hold for non-ASCII bytes, hence the unsigned cast.
        id += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return id;
}

bool Setup::gameRunning() {
    // Code that runs outside a module has no current scope, and that counts as not running.
    auto scope = rt::ModuleScope::current();
    return scope && scope->running();
}

void Setup::afterPreloader() {
    if (alreadySetup_) return;
    // Set before binding and whatever its outcome, so alreadySetup() tells that binding was tried,
    // not that it worked.
    alreadySetup_ = true;
    bind();
}

void Setup::bind() {
    SystemVariable* nameVariable = SystemVariables::getSystemVariableByLabel("name");
    // A missing "name" variable is treated as an empty name, and binding still goes ahead.
    const std::string gameId = gameIdFor(nameVariable ? nameVariable->currentValue : std::string());
    rt::Stage* stage = GameSettings::get().stage;
    // Without a stage the API cannot be made; the bridge stays unbound for good.
    if (!stage) return;

    // The listeners do nothing once the plug-in is gone.
    std::weak_ptr<int> alive = alive_;
    // Each reaction captures this, so the weak pointer is tested first; it expires when the
    // bridge's alive_ member is destroyed. The closures hold copies of both, since they outlast
    // this function.
    auto listen = [alive](const char* type, std::function<void()> reaction) {
        QVGameAPI::addEventListener(type, qvgameapi::makeListener([alive, reaction](QVGameEvent&) {
            if (!alive.expired()) reaction();
        }));
    };
    // The order matters: the API is created first, and gameReady() comes last so that a message
    // raised during that call finds the listeners in place. An error at one step skips the steps
    // after it, while those already done stay in force.
    ApiCall::run("binding the wrapper API", [&] {
        QVGameAPI::create(stage->shared(), gameId);
        listen(QVGameEvent::CONTAINER_READY, [this] { onContainerReady(); });
        listen(QVGameEvent::GAME_PAUSING, [this] { onPauseOrResume(kPauseAudio, kUnView); });
        listen(QVGameEvent::GAME_RESUMED, [this] { onPauseOrResume(kUnPauseAudio, kReView); });
        QVGameAPI::setGameHandlesBackButton(true);
        listen(QVGameEvent::USER_PRESSED_BACK_BUTTON, [this] { onBackButton(); });
        listen(QVGameEvent::MORE_GAMES_SHOWING, [this] { moreGamesVisible_ = true; });
        listen(QVGameEvent::MORE_GAMES_DISMISSED, [this] { moreGamesVisible_ = false; });
        QVGameAPI::gameReady();
    });
}

void Setup::onContainerReady() {
    // Set before the event runs, so scripts started by it already find the API ready. Nothing in
    // this class sets the flag back to false.
    apiReady_ = true;
    Events::runEvent(kOnApiReady);
}

void Setup::onPauseOrResume(const char* audioAction, const char* eventName) {
    // The audio action is found by name at each call and skipped when it is not registered. It
    // runs before the event, so on a pause the scripts start after the audio action, and likewise
    // on a resume.
    if (FunctionBase* audio = Actions::findActionFunction(audioAction)) audio->execute(nullptr, {});
    Events::runEvent(eventName);
}

bool Setup::scriptsHoldBackButtonEvent() {
    bool found = false;
    // Every node is looked at, so the answer does not depend on where the event node sits.
    for (size_t i = 0; i < Variables::size(); ++i) {
        auto* event = dynamic_cast<Event*>(Variables::at(i));
        // Nodes of other kinds cast to null and are passed over. The match is on the exact event
        // name, and one such node is enough.
        if (event && event->eventName == kBackButtonPressed) found = true;
    }
    return found;
}

void Setup::onBackButton() {
    // A script that listens for the key takes it over completely, and the game is then not asked
    // to quit. The nodes are searched at each press, so the choice follows the variables present
    // at that time.
    if (scriptsHoldBackButtonEvent()) {
        Events::runEvent(kBackButtonPressed);
        return;
    }
    // The wrapper shuts the game down inside this call; nothing of the plug-in is used after it.
    ApiCall::run("back key", [] { QVGameAPI::requestQuit(); });
}

ItemBase* Setup::loadItem(pugi::xml_node element) {
    // An element of another type gives null, meaning this plug-in makes no item for it.
    if (GameDocument::attr(element, "type") == kInternalAdKind) return Variables::make<QVInternalAd>(element);
    return nullptr;
}

void Setup::install() {
    // Only the factory is stored here; the bridge is constructed when the engine calls it.
    ScriptHooks::setPluginFactory(EngineHooks::Plugin::Bridge, [] { PlayerPluginInterfacer::create<Setup>(); });
}

}  // namespace lumora::bridge
