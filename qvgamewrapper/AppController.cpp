/*
 * Connects the application's events to the hosted game and back. Focus changes and key presses end
 * in notifyGame or the proxy, while the game's own commands return through the host's signaller to
 * onGameEvent. isStageActive_ pairs each loss of focus with one return, and showingMoreGames_
 * decides who gets the back key. Callbacks given to other objects carry a weak reference to alive_
 * and do nothing once the controller is gone.
 */
#include "qvgamewrapper/AppController.h"

#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/ApiProxy.h"
#include "qvgamewrapper/AppContext.h"
#include "qvgamewrapper/GameWrapper.h"
#include "qvgamewrapper/QVGameWrapper.h"
#include "qvgamewrapper/WrapperAPI.h"
#include "qvgamewrapper/seams/IHualePage.h"
#include "qvgamewrapper/seams/IMoreGamesShim.h"
#include "qvgamewrapper/seams/IOverlayManager.h"
#include "qvgamewrapper/seams/ITestHarness.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/dynamic/ClassObject.h"
#include "runtime/system/NativeApplication.h"
#include "runtime/text/TextField.h"
#include "services/tracking/TrackingManager.h"

namespace qvgamewrapper {

namespace {
// The default log sink. Any level other than 0 is marked as an error.
void traceLog(const std::string& text, int level) {
    rt::Trace::trace(level == 0 ? "[AppController] " + text : "[AppController] [ERROR] " + text);
}
}  // namespace

// The stage is held weakly, so each use must lock it and cope with null. The timer is only set up
// here; onActivate starts it.
AppController::AppController(rt::Stage& stage, const rt::Rectangle& screenRect, std::shared_ptr<AppContext> context)
    : log(traceLog),
      stage_(std::static_pointer_cast<rt::Stage>(stage.shared())),
      screenRect_(screenRect),
      context_(std::move(context)),
      resumeTimer_(RESUME_DELAY_MS, rt::Timer::Mode::OneShot, [this] { resumeDelayEnded(); }) {
    // Uses context_, since the parameter has been moved from.
    gameWrapper_ = std::make_unique<GameWrapper>(stage, screenRect_, context_, *this);
    std::weak_ptr<int> alive = alive_;
    gameWrapper_->signaller.bind([this, alive](const std::string& name) {
        if (!alive.expired()) onGameEvent(name);
    });
    // Needs the game host, whose log it wraps. A null context is accepted and means no console.
    if (context_ && context_->testing) createTestConsole();
    isStageActive_ = true;
    // Comes last, so an event that arrives finds the game host and the flags already set.
    listenToApplication();
}

// Removes the listeners by their stored handles first, so no event reaches a controller half torn
// down. alive_ is the last member declared and therefore the first destroyed, so callbacks fired
// while the other members go find it expired.
AppController::~AppController() {
    if (application_) {
        application_->removeEventListener(rt::Event::ACTIVATE, listening_.activate);
        application_->removeEventListener(rt::Event::DEACTIVATE, listening_.deactivate);
        application_->removeEventListener(rt::KeyboardEvent::KEY_DOWN, listening_.keyDown);
    }
    if (harness_) harness_->dispose();
    // The controller's own screens go with it.
    for (const std::shared_ptr<rt::DisplayObject>& screen : {std::shared_ptr<rt::DisplayObject>(resumeOverlaySprite_), moreGamesShim_})
        if (screen && screen->parent()) screen->parent()->removeChild(screen.get());
}

// Without a factory or a harness both logs keep their present sinks.
void AppController::createTestConsole() {
    auto factory = seams::TestHarnessSeam::get();
    if (!factory) return;
    harness_ = factory->create();
    if (!harness_) return;
    std::weak_ptr<int> alive = alive_;
    harness_->createConsole({{SIMULATE_BACK_LABEL, [this, alive] {
                                  if (!alive.expired()) simulateBackButton();
                              }}});
    // Both logs go to the console, whose lifetime the controller shares, and still to the
    // trace output as before: where the console shows nothing (no further windows), errors such
    // as a game that cannot load must still reach the user.
    std::weak_ptr<seams::ITestHarness> console = harness_;
    // Wraps a sink instead of replacing it. An error "x" logged here reaches the console first and
    // then traceLog, which writes "[AppController] [ERROR] x". The console is held weakly so that
    // a log does not keep it alive, and the earlier sink is tested because calling an empty
    // std::function throws.
    auto toConsole = [console](LogSink before) -> LogSink {
        return [console, before = std::move(before)](const std::string& text, int level) {
            if (auto c = console.lock()) c->log(text, level);
            if (before) before(text, level);
        };
    };
    // The old sink is copied into the wrapper before the assignment, so the new sink calls the old
    // one and not itself.
    gameWrapper_->log = toConsole(gameWrapper_->log);
    log = toConsole(log);
}

// The handles are kept because the destructor needs them to remove exactly these listeners.
void AppController::listenToApplication() {
    application_ = rt::NativeApplication::instance();
    std::weak_ptr<int> alive = alive_;
    listening_.activate = application_->addEventListener(rt::Event::ACTIVATE, [this, alive](rt::Event&) {
        if (!alive.expired()) onActivate();
    });
    listening_.deactivate = application_->addEventListener(rt::Event::DEACTIVATE, [this, alive](rt::Event&) {
        if (!alive.expired()) onDeactivate();
    });
    listening_.keyDown = application_->addEventListener(rt::KeyboardEvent::KEY_DOWN, [this, alive](rt::Event& e) {
        auto* key = e.as<rt::KeyboardEvent>();
        if (key && !alive.expired()) onMainKeyDown(*key);
    });
}

void AppController::loadGame(const std::string& url) { gameWrapper_->loadGame(url); }

void AppController::pauseGame() {
    services::TrackingManager::trackCustomEvent("GameDeactivate");
    // Set before the message goes out, so a package query the game makes while pausing already
    // sees it.
    gameWrapper_->wrapperAPI().checkForPackages = true;
    notifyGame(GameWrapper::CONTAINER_GAME_PAUSING);
}

void AppController::resumeGame() {
    services::TrackingManager::trackCustomEvent("GameReactivate");
    rt::NativeApplication::instance()->setSystemIdleMode(rt::NativeApplication::KEEP_AWAKE);
    notifyGame(GameWrapper::CONTAINER_GAME_RESUMED);
}

void AppController::quitGame() {
    QVGameWrapper::textDebug("quitGame");
    gameWrapper_->shutdownGame();
}

// The quit event is tracked while the session is still open, and the exit comes last because
// nothing after it can be counted on to run.
void AppController::quitApp() {
    services::TrackingManager::trackCustomEvent("GameQuit");
    services::TrackingManager::endSession();
    rt::NativeApplication::instance()->exit(0);
}

// gameWrapper_ is still null while the game host is being constructed, so a message sent during
// that time is dropped.
void AppController::notifyGame(const std::string& message) {
    if (gameWrapper_) gameWrapper_->notifyGame(message);
}

void AppController::onDeactivate() {
    // A resume still waiting for its delay would reach a game that is in the background again.
    resumeTimer_.stop();
    // A repeated loss of focus sends no second pause. If the focus returns and is lost again after
    // 100 ms, the 250 ms timer is stopped before it fires: the game gets another pause and no
    // resume between the two.
    if (isStageActive_) {
        log("sending pause command to game", 0);
        pauseGame();
    }
    isStageActive_ = false;
}

void AppController::onActivate() {
    // The stage counts as active from construction, so an activation with no earlier loss of focus
    // is ignored.
    if (isStageActive_) return;
    // A device that turns the stage would have it turned back to the orientation recorded at
    // start-up here; this runtime's stage follows its window and never turns.
    auto stage = stage_.lock();
    // The frame needs the context's flag, a "stg" setting other than "noScaleForced" and a living
    // stage. If one is missing, the game resumes by the timer without a tap.
    if (context_ && context_->wrapperTapToResume && ALSettings::getSetting("stg") != "noScaleForced" && stage) {
        log("showing 'tap to resume' overlay", 0);
        showResumeFrame(*stage);
    } else {
        resumeTimer_.start();
    }
    isStageActive_ = true;
}

// Runs only when the delay ends undisturbed. The game hears of the resume before the overlays do.
void AppController::resumeDelayEnded() {
    notifyGame(GameWrapper::CONTAINER_GAME_RESUMED);
    if (auto overlays = seams::OverlayManagerSeam::get()) overlays->onActivate();
}

// The frame is made once and used again on later activations, so it keeps the orientation read the
// first time.
void AppController::showResumeFrame(rt::Stage& stage) {
    if (!resumeOverlaySprite_) resumeOverlaySprite_ = makeResumeFrame();
    stage.addChild(resumeOverlaySprite_);
}

std::shared_ptr<rt::Sprite> AppController::makeResumeFrame() {
    // Landscape gives 1024 by 600, the other orientation 600 by 1024.
    const bool landscape = QVGameWrapper::ORIENTATION == rt::NativeApplication::LANDSCAPE;
    const double width = landscape ? RESUME_FRAME_LONG_SIDE : RESUME_FRAME_SHORT_SIDE;
    const double height = landscape ? RESUME_FRAME_SHORT_SIDE : RESUME_FRAME_LONG_SIDE;

    auto frame = std::make_shared<rt::Sprite>();
    rt::Graphics& g = frame->graphics();
    g.beginFill(RESUME_FRAME_COLOR, RESUME_FRAME_ALPHA);
    g.drawRect(0, 0, width, height);
    g.endFill();

    messageText_ = std::make_shared<rt::TextField>();
    rt::TextFormat format;
    format.font = RESUME_TEXT_FONT;
    format.size = RESUME_TEXT_SIZE;
    format.align = rt::TextAlign::Center;
    messageText_->setDefaultTextFormat(format);
    messageText_->setSelectable(false);
    messageText_->setWidth(RESUME_TEXT_WIDTH);
    messageText_->setText(RESUME_TEXT);
    // In landscape the text starts at x = (1024 - 150) / 2 = 437 and y = 600 / 2 - 10 = 290; in
    // portrait at 225 and 502.
    messageText_->setX((width - RESUME_TEXT_WIDTH) / 2);
    messageText_->setY(height / 2 - 10);
    frame->addChild(messageText_);

    std::weak_ptr<int> alive = alive_;
    // Listens on the frame, not on the text, so a tap on the filled area counts too.
    frame->addEventListener(rt::MouseEvent::CLICK, [this, alive](rt::Event&) {
        if (!alive.expired()) activateGame();
    });
    return frame;
}

// Sends the resume at once, without the timer. The frame is taken off the stage first, since the
// game may call back during the message; the member keeps it for the next use.
void AppController::activateGame() {
    log("sending resume commmand to game", 0);
    if (resumeOverlaySprite_ && resumeOverlaySprite_->parent())
        resumeOverlaySprite_->parent()->removeChild(resumeOverlaySprite_.get());
    notifyGame(GameWrapper::CONTAINER_GAME_RESUMED);
}

// The key is offered in a fixed order: an open more-games screen, then a bound game that asks for
// it, then the system. Only the first two consume it.
void AppController::onMainKeyDown(rt::KeyboardEvent& event) {
    if (event.keyCode != rt::KeyboardEvent::BACK) return;
    QVGameWrapper::textDebug("Back Button Pressed:" + std::to_string(event.keyCode));
    auto consume = [&event] {
        event.preventDefault();
        event.stopImmediatePropagation();
    };
    if (showingMoreGames_) {
        closeMoreGames();
        consume();
        return;
    }
    // A copy of the pointer, so the proxy outlives the call below even if the game quits inside it
    // and the host lets go of its own reference.
    std::shared_ptr<ApiProxy> proxy = gameWrapper_->apiProxy;
    if (!proxy) return;  // nothing bound yet: the system's back action follows
    // Read from the class at each press, so the game can turn its back-key handling on and off
    // while it runs.
    if (proxy->apiClass && proxy->apiClass->get("gameHandlesBackButton").toBoolean()) {
        // Consumed first: the game may quit, and end the application, while it handles the key.
        consume();
        proxy->notifyGame(GameWrapper::CONTAINER_BACK_BUTTON_PRESSED);
        return;
    }
    // The game leaves the key to the system, so the keep-awake mode is lifted before the default
    // action follows.
    rt::NativeApplication::instance()->setSystemIdleMode(rt::NativeApplication::NORMAL);
}

// The event goes straight to onMainKeyDown and not through the application, so no system action
// follows if it is left unconsumed.
void AppController::simulateBackButton() {
    log("Simulating Device Back Button.  Your game must set a flag in the API in order to get this event.", 0);
    rt::KeyboardEvent event(rt::KeyboardEvent::KEY_DOWN);
    event.keyCode = rt::KeyboardEvent::BACK;
    onMainKeyDown(event);
}

void AppController::showMoreGames(const std::string&, const std::string& baseURL) {
    if (ALSettings::getSetting("hua")) {
        try {
            auto page = seams::HualePageSeam::get();
            // Throwing here sends a missing service down the same fallback as a page that fails to
            // open. When the page does open, the function returns with showingMoreGames_ unchanged
            // and the game is told nothing.
            if (!page) throw std::runtime_error("the Huale service is not active");
            page->showMoreGames();
            return;
        } catch (const std::exception& e) {
            QVGameWrapper::textDebug("Hua not active.  Showing regular more games.");
            rt::Trace::trace(std::string("[AppController] Huale page: ") + e.what());
        }
    }
    // Set even when no screen can be made below, so the back key still leads to closeMoreGames and
    // the game gets its dismissed message.
    showingMoreGames_ = true;
    auto stage = stage_.lock();
    if (auto factory = seams::MoreGamesShimSeam::get(); factory && stage) {
        const rt::Rectangle area{stage->x(), stage->y(), static_cast<double>(stage->stageWidth()),
                                 static_cast<double>(stage->stageHeight())};
        std::weak_ptr<int> alive = alive_;
        // The screen's close button takes the same path as the back key.
        seams::CloseCommand close{"Close", [this, alive] {
                                      if (!alive.expired()) closeMoreGames();
                                  }};
        moreGamesShim_ = factory->create(area, std::move(close), context_, ALSettings::applicationId(), baseURL);
        if (moreGamesShim_) stage->addChild(moreGamesShim_);
    }
    notifyGame(GameWrapper::CONTAINER_MORE_GAMES_SHOWING);
    reportGameState("more_games");
}

void AppController::closeMoreGames() {
    // Only an open screen closes: a second close finds nothing to dismiss.
    if (!showingMoreGames_) return;
    // Cleared before the game is told, so a close requested from inside that message returns at
    // once.
    showingMoreGames_ = false;
    // Moving the pointer out empties the member, while the local one keeps the screen alive until
    // it has left its parent.
    if (std::shared_ptr<rt::DisplayObject> shim = std::move(moreGamesShim_); shim && shim->parent())
        shim->parent()->removeChild(shim.get());
    notifyGame(GameWrapper::CONTAINER_MORE_GAMES_DISMISSED);
    reportGameState("main_menu");
}

void AppController::reportGameState(const std::string& state) { gameWrapper_->wrapperAPI().reportGameState(state); }

void AppController::onGameQuit() { quitGame(); }

// Only these two commands concern the controller; other names pass without effect. The call
// without arguments leaves the base address empty.
void AppController::onGameEvent(const std::string& name) {
    if (name == GameWrapper::CMD_SHOW_MORE_GAMES)
        showMoreGames();
    else if (name == GameWrapper::CMD_QUIT_GAME)
        onGameQuit();
}

// A switch brings a new context whose direct links have yet to load. The test console is decided
// in the constructor, so switching to the desktop context later does not create one.
void AppController::setNookContext() { switchContext(AppContext::nookContext()); }
void AppController::setAmazonContext() { switchContext(AppContext::amazonContext()); }
void AppController::setDesktopContext() { switchContext(AppContext::desktopContext()); }

// Both holders get the new context before the game is told, so a call back from the game already
// sees it.
void AppController::switchContext(std::shared_ptr<AppContext> context) {
    context_ = context;
    QVGameWrapper::ctx = context;
    // With a game bound, an error it raises goes on to the caller; without one, the script error
    // below is expected and dropped.
    if (gameWrapper_->apiProxy) {
        gameWrapper_->sendPlatformToGame(std::move(context));
        return;
    }
    // No game bound: the host keeps the context, and the next binding sends its platform.
    try {
        gameWrapper_->sendPlatformToGame(std::move(context));
    } catch (const rt::ScriptError&) {
    }
}

}  // namespace qvgamewrapper
