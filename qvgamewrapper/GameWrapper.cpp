/*
 * Hosts one game at a time: shows a splash, loads the game module into the stage and takes both
 * down again. loadGame stores the URL and goes either straight to startLoad or through the splash,
 * whose end, by timer or by failure, leads to splashDone and from there to startLoad. When the
 * module reports COMPLETE, bind takes over. Listener callbacks hold the host by raw pointer, so
 * they check alive_ first, and load reports also check that their loader is still the current one.
 * shutdownGame undoes whichever phase has been reached and clears the URL.
 */
#include "qvgamewrapper/GameWrapper.h"

#include <charconv>
#include <cmath>

#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/ApiProxy.h"
#include "qvgamewrapper/GameWrapperController.h"
#include "qvgamewrapper/AppContext.h"
#include "qvgamewrapper/seams/IInGameAd.h"
#include "qvgamewrapper/LocalLoader.h"
#include "qvgamewrapper/PlatformType.h"
#include "qvgamewrapper/QVGameWrapper.h"
#include "qvgamewrapper/WrapperAPI.h"
#include "runtime/core/EventLoop.h"
#include "runtime/core/Timer.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/dynamic/Object.h"
#include "runtime/modules/ApplicationDomain.h"
#include "runtime/modules/Loader.h"
#include "runtime/modules/LoaderInfo.h"

namespace qvgamewrapper {

namespace {

void defaultLog(const std::string& text, int level) {
    rt::Trace::trace(text);
    if (level != 0) rt::Trace::error(text);
}

// Setting "bgc" as a colour: a decimal number, or a hexadecimal one after "0x"; absent or
// unreadable gives black.
uint32_t splashColor(const std::optional<std::string>& setting) {
    if (!setting || setting->empty()) return 0;
    std::string_view text = *setting;
    int base = 10;
    // More than two characters are required, so a bare "0x" is not taken as hexadecimal; it then
    // fails as a decimal number and gives black.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // The number must use up the text: "255px" stops at the p and gives black, not 255.
    if (error != std::errc() || end != text.data() + text.size()) return 0;
    // Bits above the 24 of a colour are dropped: 0x1FF0000 becomes 0xFF0000.
    return static_cast<uint32_t>(value & 0xFFFFFF);
}

// The design frames: landscape 1024 wide and portrait 600 wide, each up to 20 units short.
bool onDesignFrame(int width, int height) {
    return (width == 1024 && height >= 580 && height <= 600) || (width == 600 && height >= 1004 && height <= 1024);
}

std::string describe(const rt::ErrorEvent& e) {
    return "[UncaughtErrorEvent type=\"" + e.type() + "\" errorID=" + std::to_string(e.errorID) + " text=\"" + e.text +
           "\"]";
}

}  // namespace

GameWrapper::GameWrapper(rt::Stage& stage, const rt::Rectangle& screenRect, std::shared_ptr<AppContext> context,
                         GameWrapperController& appController)
    : log(defaultLog),
      stage_(std::static_pointer_cast<rt::Stage>(stage.shared())),
      screenRect_(screenRect),
      context_(std::move(context)),
      controller_(appController) {
    if (context_) urlHandler_ = context_->urlHandler;
    // The callback value can be copied and outlive this object, so it checks the weak token before
    // touching it. Missing arguments read as an empty value and a missing list as an empty list,
    // so a short call still reaches onGameApiEvent.
    std::weak_ptr<int> alive = alive_;
    commandCallback_ = rt::Value::function("onGameApiEvent", [this, alive](const rt::ValueList& args) {
        if (alive.expired()) return rt::Value();
        auto arg = [&](size_t i) { return i < args.size() ? args[i] : rt::Value(); };
        std::shared_ptr<rt::ValueList> list = arg(2).list();
        onGameApiEvent(arg(0).toText(), arg(1).toText(), list ? *list : rt::ValueList{});
        return rt::Value();
    });
    wrapperAPI_ = std::make_unique<WrapperAPI>(*this);
    QVGameWrapper::textDebug("Game Wrapper Created.");
}

GameWrapper::~GameWrapper() {
    // Comes first: from here on the guarded callbacks see an expired token and leave the object
    // alone, even if taking down the rest triggers them.
    alive_.reset();
    splashTimer_.reset();
    stopListeningToGameLoader();
}

void GameWrapper::writeLog(const std::string& text, int level) {
    if (log) log(text, level);
}

void GameWrapper::showMoreGames(const std::string& category, const std::string& baseURL) {
    controller_.showMoreGames(category, baseURL);
}

void GameWrapper::loadGame(const std::string& url) {
    QVGameWrapper::textDebug("Loading game:" + url);
    gameURL = url;
    if (context_ && context_->skipSplash)
        startLoad();
    else
        showSplash();
}

// ---- Splash ----

void GameWrapper::showSplash() {
    auto stage = stage_.lock();
    if (!stage) return;
    showingSplash = true;
    log("Init Container.", 0);

    splashBackground_ = std::make_shared<rt::Shape>();
    rt::Graphics& g = splashBackground_->graphics();
    g.beginFill(splashColor(ALSettings::getSetting("bgc")), 1.0);
    g.drawRect(0, 0, stage->stageWidth(), stage->stageHeight());
    g.endFill();
    stage->addChild(splashBackground_);

    splashLoader_ = std::make_shared<rt::Loader>();
    stage->addChild(splashLoader_);
    std::weak_ptr<int> alive = alive_;
    rt::Loader* loader = splashLoader_.get();
    // Only the splash now showing may act: a torn-down splash's late reports are dropped.
    auto current = [this, alive, loader] { return !alive.expired() && splashLoader_.get() == loader; };
    auto info = splashLoader_->contentLoaderInfo();
    info->addEventListener(rt::Event::COMPLETE, [this, current](rt::Event&) {
        if (current()) splashLoaded();
    });
    for (const char* type : {rt::ErrorEvent::IO_ERROR, rt::ErrorEvent::SECURITY_ERROR})
        info->addEventListener(type, [this, current](rt::Event& e) {
            auto* error = e.as<rt::ErrorEvent>();
            if (current()) splashFailed(error ? error->text : e.type());
        });
    splashLoader_->load(SPLASH_URL);
}

void GameWrapper::splashLoaded() {
    if (auto stage = stage_.lock()) {
        // The size is known once the content has loaded. A splash 400 wide on a stage 1024 wide
        // goes to x = 512 - 200 = 312.
        auto info = splashLoader_->contentLoaderInfo();
        splashLoader_->setX(stage->stageWidth() / 2.0 - info->width() / 2);
        splashLoader_->setY(stage->stageHeight() / 2.0 - info->height() / 2);
    }
    // The timer dies with the host; its tick is the end of the splash.
    splashTimer_ = std::make_unique<rt::Timer>(SPLASH_DURATION, rt::Timer::Mode::OneShot, [this] { splashDone(); });
    splashTimer_->start();
}

void GameWrapper::splashFailed(const std::string& text) {
    // Without a splash there is nothing to wait for: the game loads at once.
    QVGameWrapper::textDebug("Splash could not be loaded; loading the game now: " + text);
    splashDone();
}

// Common end of the splash for the timer's tick and for a failed load. The splash is removed
// before startLoad, so the two do not share the stage.
void GameWrapper::splashDone() {
    splashComplete = true;
    splashTimer_.reset();
    if (splashLoader_ && splashLoader_->stage()) stopSplash();
    removeSplash();
    if (gameURL) startLoad();
}

void GameWrapper::stopSplash() {
    // Unloading lets go of the content: keep it for its own stop.
    std::shared_ptr<rt::Object> content = splashLoader_->contentLoaderInfo()->contentObject();
    try {
        splashLoader_->unloadAndStop();
    } catch (const std::exception&) {
        QVGameWrapper::textDebug("unable to shut down the splash");
        // If unloading throws, the held content gets a direct stop call as a fallback. A failure
        // of that call is swallowed, so the callers still go on to removeSplash.
        try {
            if (content) content->call("stop", {});
        } catch (const std::exception&) {
        }
    }
}

void GameWrapper::removeSplash() {
    // The members are emptied before the loader is closed, so the current() check in the splash
    // listeners fails for reports raised during the clean-up.
    auto loader = std::move(splashLoader_);
    auto background = std::move(splashBackground_);
    splashLoader_.reset();
    splashBackground_.reset();
    if (loader) {
        // A splash still loading must not report later.
        loader->close();
        if (auto* parent = loader->parent()) parent->removeChild(loader.get());
    }
    if (background)
        if (auto* parent = background->parent()) parent->removeChild(background.get());
    showingSplash = false;
}

// ---- Module load and placement ----

void GameWrapper::startLoad() {
    auto stage = stage_.lock();
    if (!stage || !gameURL) return;
    log("Load game...", 0);
    gameLoader = std::make_shared<LocalLoader>();
    place(*stage);
    // Position and listeners are set before load() starts, so a COMPLETE raised inside that call
    // finds the loader placed and gets through to bind.
    listenToGameLoader();
    stage->addChildAt(gameLoader, 0);
    gameLoader->setVisible(false);

    rt::LoaderContext context;
    // The store that runs modules in the host's own definitions; everywhere else the game gets
    // a fresh set whose only parent is the system's, so its classes neither see nor clash with
    // the host's.
    context.applicationDomain = context_ && context_->platform == PlatformType::IOS
                                    ? rt::ApplicationDomain::currentDomain()
                                    : rt::ApplicationDomain::fresh();
    std::shared_ptr<LocalLoader> loader = gameLoader;
    // Loading can call back into the host, which may replace or clear gameLoader. The local
    // pointer keeps this loader alive through the call, and the comparison after it avoids
    // listening to a loader no longer in use.
    loader->load(rt::URLRequest(*gameURL), context);
    if (loader == gameLoader) {
        std::weak_ptr<int> alive = alive_;
        listening_.uncaught = loader->uncaughtErrorEvents().addEventListener(
            rt::ErrorEvent::UNCAUGHT_ERROR, [this, alive](rt::Event& e) {
                if (auto* error = e.as<rt::ErrorEvent>(); error && !alive.expired()) uncaughtError(*error);
            });
    }
}

void GameWrapper::place(rt::Stage& stage) {
    std::optional<std::string> stg = ALSettings::getSetting("stg");
    if (stg == "noScaleBottomAlign" || stg == "noScaleForced") return;
    const int width = stage.stageWidth();
    const int height = stage.stageHeight();
    const rt::Rectangle& original = QVGameWrapper::originalScreenRect;
    // On a design frame the stage keeps its scale mode and the game is shifted by the difference
    // to the original rectangle. With a stage of 1024 by 580 and an original of 1024 by 600, x is
    // 0 and y is -10, or -20 when "aln" is "top".
    if (onDesignFrame(width, height)) {
        const double x = (width - original.width) / 2;
        const double y = ALSettings::getSetting("aln") == "top" ? height - original.height
                                                                : (height - original.height) / 2;
        gameLoader->setX(x);
        gameLoader->setY(y);
        // Truncated toward zero: a y of -7.5 is stored as -7 while the loader keeps the fraction.
        if (QVGameWrapper::ctx) QVGameWrapper::ctx->yOffset = static_cast<int>(std::trunc(y));
        QVGameWrapper::textDebug("Y offset to center content:" + rt::Value(y).toText());
    } else {
        // Any other size is stretched to fit, overriding a mode such as "noScale" that
        // stageScaling has set; the flag records this on the wrapper.
        if (QVGameWrapper::instance) QVGameWrapper::instance->useExactScale = true;
        stage.setScaleMode("exactFit");
    }
}

void GameWrapper::listenToGameLoader() {
    std::weak_ptr<int> alive = alive_;
    rt::LoaderInfo& info = *gameLoader->contentLoaderInfo();
    // Used for comparison and not dereferenced, so a report from a replaced loader is recognised
    // without keeping that loader alive.
    LocalLoader* loader = gameLoader.get();
    auto current = [this, alive, loader] { return !alive.expired() && gameLoader.get() == loader; };
    listening_.complete = info.addEventListener(rt::Event::COMPLETE, [this, current](rt::Event&) {
        if (current()) bind();
    });
    listening_.ioError = info.addEventListener(rt::ErrorEvent::IO_ERROR, [this, current](rt::Event& e) {
        auto* error = e.as<rt::ErrorEvent>();
        if (current()) gameLoadFailed(error ? error->text : e.type());
    });
}

// Without a loader just the handles are cleared. The listeners are reached through gameLoader, so
// shutdownGame calls this before it resets that pointer.
void GameWrapper::stopListeningToGameLoader() {
    if (gameLoader) {
        rt::LoaderInfo& info = *gameLoader->contentLoaderInfo();
        info.removeEventListener(rt::Event::COMPLETE, listening_.complete);
        info.removeEventListener(rt::ErrorEvent::IO_ERROR, listening_.ioError);
        gameLoader->uncaughtErrorEvents().removeEventListener(rt::ErrorEvent::UNCAUGHT_ERROR, listening_.uncaught);
    }
    listening_ = {};
}

void GameWrapper::gameLoadFailed(const std::string& text) {
    // The slot keeps its hidden, empty loader; there is no retry.
    log("[ERROR] could not load game:" + text, ERROR_LEVEL);
}

void GameWrapper::uncaughtError(rt::ErrorEvent& error) {
    // Reported, not handled: the runtime's own handling of the error goes on.
    const std::string first = std::to_string(error.errorID) + " " + error.text + " " + describe(error);
    QVGameWrapper::textDebug(first);
    QVGameWrapper::textDebug(error.stackTrace);
    log(first, 0);
    log(error.stackTrace, ERROR_LEVEL);
}

// ---- Shutdown ----

void GameWrapper::shutdownGame() {
    if (showingSplash) {
        // Stopped first, so that no tick can start the game while the splash is being taken down.
        splashTimer_.reset();
        // The splash module stops with its display: nothing of it runs on.
        if (splashLoader_) stopSplash();
        removeSplash();
        // Forgetting the URL cancels the pending load, since splashDone and startLoad both need
        // it.
        gameURL.reset();
        return;
    }
    if (!gameLoader) return;

    // Held: the game may call back into the host while it is told to quit.
    std::shared_ptr<LocalLoader> loader = gameLoader;
    QVGameWrapper::textDebug("shutting down game");
    if (std::shared_ptr<ApiProxy> proxy = apiProxy) {
        try {
            // The notice goes out before dispose(), while the proxy is still in service. The local
            // copy keeps the proxy alive if the game's reaction clears apiProxy.
            proxy->notifyGame(CONTAINER_GAME_QUITTING);
            proxy->dispose();
        } catch (const std::exception& e) {
            // A game that fails while quitting is unloaded all the same.
            rt::Trace::trace(std::string("[GameWrapper] the game failed while quitting: ") + e.what());
        }
    }
    try {
        loader->unloadAndStop();
    } catch (const std::exception&) {
        QVGameWrapper::textDebug("unable to shut down game");
    }
    shutDownHouseAdvert();
    QVGameWrapper::textDebug("ad is shut down");
    // A callback during the quit may already have put another loader in the slot; then the new
    // game's loader, proxy and URL are left as they are.
    if (gameLoader == loader) {
        stopListeningToGameLoader();
        if (auto* parent = loader->parent()) parent->removeChild(loader.get());
        gameLoader.reset();
        apiProxy.reset();
        gameURL.reset();
    }
    QVGameWrapper::textDebug("events and variables cleared");
}

}  // namespace qvgamewrapper
