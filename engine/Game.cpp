/*
 * Takes the game from its definition to a running player, driven by display events. Construction
 * parses the definition and stores the preloader's files; the first arrival on the stage starts
 * the settings and the start-up triggers; frame events then move step_ from 1 to 3. The last step
 * repeats until the module's bytes are all loaded, and then the player is created. Progress is
 * shared with the game's scripts through a system variable, and each change of it raises an event.
 */
#include "engine/Game.h"

#include <cmath>

#include "engine/Convert.h"
#include "engine/EmbedPreloaderFiles.h"
#include "engine/EngineContext.h"
#include "engine/GameDocument.h"
#include "engine/GameSettings.h"
#include "engine/GameStatsClient.h"
#include "engine/LumoraPlayer.h"
#include "engine/ModuleEnvironment.h"
#include "engine/ViewPort.h"
#include "engine/variables/SystemVariable.h"
#include "engine/variables/SystemVariables.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Stage.h"

namespace lumora {
namespace {
SystemVariable* loadedPercent() { return SystemVariables::getSystemVariableByLabel("gameLoadedPercent"); }

void setLoadedPercent(const std::string& text) {
    SystemVariable* v = loadedPercent();
    // Without a variable of that label, neither the value nor the event goes out.
    if (!v) return;
    v->currentValue = text;
    // Raised after the value is written, so the triggers it runs read the new percentage.
    GameSettings::raise("SYSTEMVARIABLECHANGE", v);
}

// A scale for one axis; a game size that is not a positive number would give an infinite or
// negative scale, so the root then keeps its natural size.
double axisScale(double stageSize, int32_t gameSize) {
    if (gameSize < 1) return 1;
    double s = stageSize / gameSize;
    return std::isfinite(s) ? s : 1;
}
}  // namespace

std::shared_ptr<Game> Game::create(std::shared_ptr<ModuleEnvironment> module, std::shared_ptr<GameStatsClient> stats,
                                   GameStatsClient::Settings statsSettings) {
    std::shared_ptr<Game> game(new Game(std::move(module), std::move(stats), std::move(statsSettings)));
    // Kept out of the constructor because weak_from_this() is empty until a shared_ptr owns the
    // game, and the listeners need it.
    game->construct();
    return game;
}

Game::Game(std::shared_ptr<ModuleEnvironment> module, std::shared_ptr<GameStatsClient> stats,
           GameStatsClient::Settings statsSettings)
    : module_(std::move(module)), stats_(std::move(stats)), statsSettings_(std::move(statsSettings)) {}

Game::~Game() = default;

void Game::construct() {
    EngineContext& ctx = EngineContext::current();
    // Comes before the definition is parsed, so look-ups that fail from here on stay unreported
    // while the flag is set.
    ctx.hooks().setFirstTry(true);
    GameSettings::get().stage = stage();
    std::shared_ptr<const rt::Bytes> text = module_->file(ModuleEnvironment::kDefinitionPath);
    if (text)
        GameSettings::parseDefinition(std::string(text->begin(), text->end()));
    else
        rt::Trace::error(std::string("the module has no game definition ") + ModuleEnvironment::kDefinitionPath);
    EmbedPreloaderFiles files(*module_);

    // Listeners capture the game weakly; a strong pointer held in its own listener would keep it
    // alive for good.
    std::weak_ptr<rt::EventDispatcher> self = weak_from_this();
    addedListener_ = addEventListener(rt::Event::ADDED_TO_STAGE, [self](rt::Event&) {
        if (auto game = std::static_pointer_cast<Game>(self.lock())) game->showPreloader();
    });
}

void Game::showPreloader() {
    // Being taken off the stage and added again must not restart the steps.
    if (preloaderShown_) return;
    preloaderShown_ = true;
    removeEventListener(rt::Event::ADDED_TO_STAGE, addedListener_);
    rt::Stage* s = stage();
    GameSettingsState& settings = GameSettings::get();
    settings.stage = s;
    s->setScaleMode("noScale");
    s->setAlign("TL");
    s->setQuality("best");

    GameSettings::initiate(true);
    GameSettings::run();
    EngineHooks& hooks = EngineContext::current().hooks();
    hooks.loadTriggers(settings.xml->document_element().child("triggers"), true);
    sendStats();

    // Sized once by hand, since the listener below only hears later changes.
    resizeMe();
    std::weak_ptr<rt::EventDispatcher> self = weak_from_this();
    resizeListener_ = s->addEventListener(rt::Event::RESIZE, [self](rt::Event&) {
        if (auto game = std::static_pointer_cast<Game>(self.lock())) game->resizeMe();
    });
    step_ = 1;
    frameListener_ = addEventListener(rt::Event::ENTER_FRAME, [self](rt::Event&) {
        if (auto game = std::static_pointer_cast<Game>(self.lock())) game->onFrame();
    });
}

void Game::sendStats() {
    // Without a client, or with incomplete settings, nothing is sent and start-up goes on.
    if (!stats_ || !statsSettings_.complete()) return;
    const GameSettingsState& s = GameSettings::get();
    stats_->initialise(statsSettings_);
    stats_->saveScore("gamePlayedInfo", {{"playername", s.name},
                                          {"points", std::to_string(s.id)},
                                          {"table", "gamePlayedInfo"},
                                          {"allowduplicates", "true"},
                                          {"source", module_->loaderURL()}});
}

void Game::resizeMe() {
    rt::Stage* s = stage();
    if (!s) return;
    const GameSettingsState& settings = GameSettings::get();
    // Each axis is scaled by itself, so the game fills the stage even when the proportions differ:
    // 800 x 600 on a 1600 x 900 stage gives 2 and 1.5.
    setScaleX(axisScale(s->stageWidth(), settings.gameWidth));
    setScaleY(axisScale(s->stageHeight(), settings.gameHeight));
}

void Game::onFrame() {
    switch (step_) {
        case 1:
            // Each step moves on before doing its work, so it runs once.
            step_ = 2;
            resizeMe();
            addChild(GameSettings::get().gameViewPort);
            break;
        case 2: {
            step_ = 3;
            resizeMe();
            // The full set of triggers waits until the view port has been added, one frame
            // earlier.
            EngineContext::current().hooks().loadTriggers(GameSettings::get().xml->document_element().child("triggers"),
                                                          false);
            SystemVariable* v = loadedPercent();
            // Compared as text: "1" is exactly what Convert::toText gives for a ratio of 1.
            if (v && v->currentValue == "1") GameSettings::raise("GAMELOADED", nullptr);
            break;
        }
        case 3:
            progressStep();
            break;
        default:
            break;
    }
}

void Game::progressStep() {
    if (alreadyStarted) return;
    double ratio = module_->bytesLoaded() / module_->bytesTotal();
    // Written as a negation so that not-a-number is caught too: 0 / 0 fails every comparison and
    // becomes 1, which lets a module without a size finish loading.
    if (!(ratio <= 1)) ratio = 1;  // more than all, or 0 of 0
    setLoadedPercent(Convert::toText(ratio));
    if (ratio >= 1) {
        // The frame listener and the flag are settled before init(), whose event runs triggers, so
        // no later frame can start the player again.
        step_ = 0;
        removeEventListener(rt::Event::ENTER_FRAME, frameListener_);
        alreadyStarted = true;
        init();
    }
}

void Game::init() {
    std::shared_ptr<rt::DisplayObject> player = module_->createInstance(LumoraPlayer::kClassName);
    if (player)
        addChild(player);
    else
        rt::Trace::trace("Game start-up: the module has no class LumoraPlayer");
    // The last progress step has already written "1"; this repeats the change event after the
    // player, if there is one, has joined the display tree.
    setLoadedPercent("1");
    // Raised even when no player could be made.
    GameSettings::raise("GAMELOADED", nullptr);
}

}  // namespace lumora
