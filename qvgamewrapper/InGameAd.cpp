/*
 * Loads a list of adverts and shows them in a box near the bottom of the stage. loadAndShowAd
 * builds the box and starts the request; listArrived turns the answer into a rotator inside the
 * box, and showAd puts it on the stage. A failed or empty list leads to the local list, at most
 * once through localFallbackMade_. Log calls can run outside code that shuts the box down, so
 * disposed_ is tested again after them. An object is good for one start, and shutdownAd ends it
 * for good.
 */
#include "qvgamewrapper/InGameAd.h"

#include <algorithm>

#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/AdvertRotator.h"
#include "qvgamewrapper/AppContext.h"
#include "qvgamewrapper/QVGameWrapper.h"
#include "runtime/core/EventLoop.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/dynamic/Value.h"
#include "runtime/net/Query.h"
#include "runtime/net/URLLoader.h"
#include "services/apis/QVGameDataAPI.h"

namespace qvgamewrapper {

InGameAd::InGameAd(rt::Stage& stage, std::shared_ptr<AppContext> context, std::string gameId)
    : stage_(std::static_pointer_cast<rt::Stage>(stage.shared())), context_(std::move(context)), gameId_(std::move(gameId)) {}

InGameAd::~InGameAd() = default;

void InGameAd::setLog(LogSink log) { log_ = std::move(log); }

// Without a sink the text goes to the trace output and the level is dropped.
void InGameAd::log(const std::string& text, int level) {
    if (log_)
        log_(text, level);
    else
        rt::Trace::trace(text);
}

void InGameAd::loadAndShowAd(int x, int y) {
    // An existing box_ marks an earlier start, so a second call neither moves the box nor loads
    // again.
    if (disposed_ || box_ || !context_) return;
    std::shared_ptr<rt::Stage> stage = stage_.lock();
    if (!stage) return;

    // The game places its box on its design frame; a stage that is not scaled to it moves and
    // scales the box by the same factors.
    double sx = 1, sy = 1;
    // On a landscape stage twice kDesignLong wide, sx is 2, so a box asked for at x 50 sits at 100
    // and is drawn twice as wide. Portrait swaps the two design lengths.
    if (ALSettings::getSetting(kStageSetting) == kNoScaleForced) {
        const bool landscape = QVGameWrapper::ORIENTATION == "landscape";
        sx = stage->stageWidth() / (landscape ? kDesignLong : kDesignShort);
        sy = stage->stageHeight() / (landscape ? kDesignShort : kDesignLong);
    }
    box_ = std::make_shared<rt::Sprite>();
    box_->setX(x * sx);
    box_->setY(y * sy);
    box_->setScaleX(sx);
    box_->setScaleY(sy);

    listLoader_ = std::make_unique<rt::URLLoader>();
    listLoader_->addEventListener(rt::Event::COMPLETE, [this](rt::Event&) {
        const std::string* text = listLoader_->data().text();
        listArrived(text ? *text : std::string());
    });
    for (const char* failure : {rt::ErrorEvent::IO_ERROR, rt::ErrorEvent::SECURITY_ERROR}) {
        listLoader_->addEventListener(failure, [this](rt::Event& event) {
            const auto* error = event.as<rt::ErrorEvent>();
            listFailed(error ? error->text : std::string());
        });
    }

    loading_ = true;
    // Set before the list arrives: if hideAd clears it meanwhile, listArrived still builds the
    // rotator but leaves the box off the stage.
    visible_ = true;
    if (!context_->useMoreGames) {
        // The address is copied because the log sink may shut the box down, which drops context_.
        const std::string url = context_->localAdURL;
        QVGameWrapper::textDebug("loading:" + url);
        log("loading:" + url);
        if (!disposed_) loadList(url);
        return;
    }
    // The id goes into the query, so it is encoded; ordinary ids read the same.
    const std::string url = context_->inGameAdURL + "&g=" + rt::percentEncode(gameId_);
    QVGameWrapper::textDebug("Loading Ad InGameAd: " + url);
    if (context_->inGameAdURL.empty())
        failLater(kNoAddress);
    else
        loadList(url);
}

void InGameAd::loadList(const std::string& url) { listLoader_->load(rt::URLRequest(url)); }

// Without the selector's address nothing is sent; the box goes on as after a refused
// connection, on a later frame.
void InGameAd::failLater(const std::string& text) {
    rt::EventLoop* loop = rt::EventLoop::current();
    if (!loop) {
        listFailed(text);
        return;
    }
    // The token expires with this object, so a posted task that runs later does not touch a box
    // already destroyed.
    std::weak_ptr<int> alive = alive_;
    loop->post([this, alive, text] {
        if (!alive.expired()) listFailed(text);
    });
}

void InGameAd::listArrived(const std::string& text) {
    if (disposed_) return;
    loading_ = false;
    log("Ad Loaded successfully.");
    // A log sink may shut the box down; each step after one checks.
    if (disposed_) return;
    std::string error;
    std::optional<std::vector<AdvertEntry>> list = AdvertList::parse(text, &error);
    if (!list) {
        // The box stays empty: no fallback, no statistic.
        log("[ERROR] could not read the advert list: " + error, 1);
        return;
    }
    adverts_ = std::move(*list);
    if (adverts_.empty()) {
        // An empty list counts like a failed load. If the local list is empty too, the flag is
        // already set and the box stays off the stage.
        if (localFallbackMade_) return;
        localFallbackMade_ = true;
        loading_ = true;
        loadList(context_->localAdURL);
        return;
    }
    log("Creating ad rotator..");
    if (disposed_) return;
    adRotator_ = std::make_shared<AdvertRotator>(adverts_, context_->urlHandler, gameId_);
    box_->addChild(adRotator_);
    try {
        services::QVGameDataAPI::logStat(services::QVGameDataAPI::STAT_ADVERT_VIEW);
    } catch (const rt::ScriptError& failure) {
        rt::Trace::trace(std::string("Advert view statistic not sent: ") + failure.what());
    }
    if (visible_) showAd();
}

void InGameAd::listFailed(const std::string& text) {
    if (disposed_) return;
    loading_ = false;
    // This failure came after the fallback was used, so there is nothing further to try.
    if (localFallbackMade_) return;
    log("[ERROR] could not load ad from server. We will load local version.:" + text);
    if (disposed_) return;
    // The flag is set before loading, so a failure of the local list cannot start another round.
    localFallbackMade_ = true;
    loading_ = true;
    loadList(context_->localAdURL);
}

void InGameAd::putOnStage() {
    std::shared_ptr<rt::Stage> stage = stage_.lock();
    if (!stage) return;
    // Directly above the bottom-most object; a stage with fewer children puts the box on top.
    if (box_->parent() == stage.get()) {
        // A box already on the stage counts among the children: with 3 in all, the highest index
        // is 2. When it is added to 3 others, index 3 is still allowed.
        stage->setChildIndex(box_.get(), std::min(kStageIndex, stage->numChildren() - 1));
    } else {
        stage->addChildAt(box_, std::min(kStageIndex, stage->numChildren()));
    }
}

void InGameAd::showAd() {
    if (disposed_) return;
    visible_ = true;
    if (!box_) return;
    log("showingAd");
    putOnStage();
}

// Only takes the box off the stage; the rotator stays inside it, so showAd can bring the same
// adverts back.
void InGameAd::hideAd() {
    if (disposed_) return;
    visible_ = false;
    if (!box_) return;
    log("hidingAd");
    auto stage = stage_.lock();
    if (stage && box_->parent() == stage.get()) stage->removeChild(box_.get());
}

void InGameAd::showNextAd() {
    // The rotator exists only after a list with entries has arrived, so earlier requests do
    // nothing.
    if (disposed_ || !adRotator_) return;
    adRotator_->nextAdvert();
}

void InGameAd::shutdownAd() {
    QVGameWrapper::textDebug("shutting down ad");
    if (disposed_) return;
    // Also a box that was never started is done for good.
    disposed_ = true;
    visible_ = false;
    loading_ = false;
    // The loader is closed but not destroyed, since a log sink can call this from inside one of
    // the loader's own handlers.
    if (listLoader_) listLoader_->close();
    if (box_) {
        auto stage = stage_.lock();
        if (stage && box_->parent() == stage.get()) stage->removeChild(box_.get());
    }
    stage_.reset();
    context_.reset();
    box_.reset();
    // The rotator is moved into a local that holds it until dispose has returned, although the box
    // that contained it is already released.
    if (std::shared_ptr<AdvertRotator> rotator = std::move(adRotator_)) rotator->dispose();
}

}  // namespace qvgamewrapper
