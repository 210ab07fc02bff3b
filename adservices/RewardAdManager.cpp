/*
 * Picks an adapter for a rewarded video, gets the player's consent where the adapter brings no
 * screens of its own, and turns the adapter's report into a game message and a result overlay.
 * isRewardedVideoAvailable() stores the texts and the choice, requestRewardedVideo() starts the
 * video or an opt-in for it, and videoSuccess() or videoFail() ends it. The overlays load in the
 * background from construction on, so later steps must cope with a missing one. The order fetched
 * from the service is logged and does not affect the choice.
 */
#include "adservices/RewardAdManager.h"

#include <exception>
#include <utility>

#include <nlohmann/json.hpp>

#include "adservices/AdNetworkBase.h"
#include "adservices/AdapterSupport.h"
#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/FileStorage.h"
#include "qvgamewrapper/GameWrapper.h"
#include "qvgamewrapper/GpuFrameworkInput.h"
#include "qvgamewrapper/QVGameWrapper.h"
#include "qvgamewrapper/ServiceAddresses.h"
#include "qvgamewrapper/assets/AssetLibrary.h"
#include "qvgamewrapper/ui/InlineCommand.h"
#include "qvgamewrapper/ui/SimpleButton.h"
#include "qvgamewrapper/ui/StageButtonAdapter.h"
#include "runtime/clips/MovieClip.h"
#include "runtime/core/Owner.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Stage.h"
#include "runtime/events/Event.h"
#include "runtime/modules/Loader.h"
#include "runtime/net/URLLoader.h"
#include "runtime/text/TextField.h"
#include "services/tracking/TrackingManager.h"

namespace adservices {

using qvgamewrapper::ALSettings;
using qvgamewrapper::GameWrapper;
using qvgamewrapper::QVGameWrapper;

namespace {
// Blocks and unblocks of input both go under this one name, so an unblock here refers to the
// manager's own block.
constexpr const char* kName = "RewardAdManager";

void debug(const std::string& text) { QVGameWrapper::textDebug(text); }
void track(const std::string& name) { services::TrackingManager::trackCustomEvent(name); }

void blockInput() { qvgamewrapper::GpuFrameworkInput::block(kName); }
void unblockInput() { qvgamewrapper::GpuFrameworkInput::unblock(kName); }

// The orientation picks the module: "landscape" adds "l" to the base name and anything else adds
// "p", followed by the dot and the module extension.
std::string moduleFile(const std::string& baseName) {
    const char* side = QVGameWrapper::ORIENTATION == "landscape" ? "l" : "p";
    return baseName + side + "." + qvgamewrapper::assets::AssetLibrary::kModuleExtension;
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& name : names) out += (out.empty() ? "" : ",") + name;
    return out;
}
}  // namespace

RewardAdManager::RewardAdManager(StageSource stage) : stageSource_(std::move(stage)) {
    if (!stageSource_) {
        stageSource_ = []() -> rt::Stage* { return QVGameWrapper::instance ? QVGameWrapper::instance->stage() : nullptr; };
    }
    debug("Reward Ad Manager Created");
    // May be null when no wrapper exists yet; stage() asks the source again later.
    stage_ = stageSource_();
    loadOverlay(Overlay::Failure, kFailureModule);
    loadOverlay(Overlay::Success, kSuccessModule);
    loadOverlay(Overlay::OptIn, kOptInModule);
    requestOrder();
}

// Closes the transfers and clears the close timers, whose callbacks capture this. Without a
// current loop the timers cannot be cleared; their callbacks then find the alive token expired and
// do nothing.
RewardAdManager::~RewardAdManager() {
    if (orderLoader_) orderLoader_->close();
    for (const auto& loader : loaders_) loader->close();
    if (rt::EventLoop* loop = rt::EventLoop::current())
        for (rt::EventLoop::Id id : closeTimers_) loop->clearTimer(id);
}

// A stage is cached once found. While there is none, each call asks the source again, so callers
// must still handle null.
rt::Stage* RewardAdManager::stage() {
    if (!stage_) stage_ = stageSource_();
    return stage_;
}

// ---- The overlay modules ----

void RewardAdManager::loadOverlay(Overlay which, const std::string& baseName) {
    const std::string file = moduleFile(baseName);
    auto loader = std::make_shared<rt::Loader>();
    std::weak_ptr<int> alive = alive_;
    // The listener takes a raw pointer because a shared one would let the loader keep itself alive
    // through its own listener. loaders_ owns the loader, and the alive check comes before the
    // pointer is used.
    rt::Loader* raw = loader.get();
    auto info = loader->contentLoaderInfo();
    // Counted before the load starts, so a failure reported at once still finds the count raised.
    // A completion or an error lowers it again.
    ++pendingLoads_;
    info->addEventListener(rt::Event::COMPLETE, [this, alive, raw, which](rt::Event&) {
        if (alive.expired()) return;
        --pendingLoads_;
        overlayLoaded(which, raw->content());
    });
    for (const char* type : {rt::ErrorEvent::IO_ERROR, rt::ErrorEvent::SECURITY_ERROR}) {
        info->addEventListener(type, [this, alive, file](rt::Event& e) {
            if (alive.expired()) return;
            --pendingLoads_;
            auto* error = e.as<rt::ErrorEvent>();
            debug("Error loading overlay");
            rt::Trace::trace("[RewardAdManager] " + file + ": " + (error ? error->text : std::string("load failed")));
        });
    }
    loaders_.push_back(loader);
    // The overlays serve the whole run: their loads belong to no module that may stop.
    rt::OwnerScope system(rt::kSystemOwner);
    loader->load(qvgamewrapper::FileStorage::getFilePath(file));
}

void RewardAdManager::overlayLoaded(Overlay which, const std::shared_ptr<rt::DisplayObject>& content) {
    // The overlay must be a container, since its texts and buttons are looked up among its
    // children. Any other root is logged and the overlay stays missing, which the request and
    // outcome steps handle.
    auto root = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(content);
    if (!root) {
        debug("Error loading overlay");
        rt::Trace::trace("[RewardAdManager] an overlay module's root is no display container");
        return;
    }
    switch (which) {
        case Overlay::OptIn: optInOverlay_ = root; break;
        case Overlay::Success: rewardSuccessOverlay_ = root; break;
        case Overlay::Failure: rewardFailureOverlay_ = root; break;
    }
    // Scaled here and again before each showing, because the stage may be missing now or have
    // another size by then.
    scale(*root);
    findChildren(*root);
}

// Visits the children in order; only the first child, when it is a container, is searched
// further, before its siblings, so the search runs down the chain of first children.
void RewardAdManager::findChildren(rt::DisplayObjectContainer& container) {
    for (int i = 0; i < container.numChildren(); ++i) {
        std::shared_ptr<rt::DisplayObject> child = container.getChildAt(i);
        if (!child) continue;
        bindChild(child);
        // A named text or button inside the second or a later child is therefore not found;
        // overlay modules must keep theirs at the top of a container on the first-child chain.
        if (i == 0)
            if (auto inner = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(child)) findChildren(*inner);
    }
}

// Binding goes by instance name, so these names are a contract with the overlay modules. A text
// field is filled at once, because a query may have set the texts before the module finished
// loading, and is kept so that updateText() can refresh it. One field is kept per name, and a
// later one takes its place.
void RewardAdManager::bindChild(const std::shared_ptr<rt::DisplayObject>& child) {
    const std::string& name = child->name();
    if (name == "achievementText" || name == "rewardText" || name == "finalRewardText") {
        auto field = std::dynamic_pointer_cast<rt::TextField>(child);
        if (!field) return;
        if (name == "achievementText") {
            titleTextField_ = field;
            field->setText(videoTitle_);
        } else if (name == "rewardText") {
            rewardTextField_ = field;
            field->setText(bonusOffer_);
        } else {
            finalRewardText_ = field;
            field->setText(bonusConfirmation_);
        }
    } else if (name == "btn_claimReward") {
        bindButton(child, "userOptIn", &RewardAdManager::userOptIn);
    } else if (name == "btn_cancel") {
        bindButton(child, "userCancel", &RewardAdManager::userCancel);
    } else if (name == "btn_closeFailure") {
        bindButton(child, "closeFailure", &RewardAdManager::closeFailure);
    } else if (name == "btn_closeConfirmation") {
        bindButton(child, "closeConfirmation", &RewardAdManager::closeConfirmation);
    }
}

void RewardAdManager::bindButton(const std::shared_ptr<rt::DisplayObject>& child, const std::string& label,
                                 void (RewardAdManager::*action)()) {
    // A clip will do; a plain button object will not.
    if (!std::dynamic_pointer_cast<rt::DisplayObjectContainer>(child) ||
        std::dynamic_pointer_cast<qvgamewrapper::ui::SimpleButton>(child))
        return;
    // The display object may hold the command longer than the manager lives, so a click checks the
    // token first.
    std::weak_ptr<int> alive = alive_;
    auto command = std::make_shared<qvgamewrapper::ui::InlineCommand>(label, [this, alive, action](const rt::ValueList&) {
        if (!alive.expired()) (this->*action)();
    });
    qvgamewrapper::ui::StageButtonAdapter::bind(child, command);
}

// Applies only when setting "stg" is "noScaleForced". The scale is set, not multiplied, so
// repeated calls do not add up. The axes are independent: in landscape a stage twice
// kDesignLongSide wide and exactly kDesignShortSide high gives 2 across and 1 down.
void RewardAdManager::scale(rt::DisplayObjectContainer& overlay) {
    if (ALSettings::getSetting("stg") != "noScaleForced") return;
    rt::Stage* s = stage();
    if (!s) return;
    const bool landscape = QVGameWrapper::ORIENTATION == "landscape";
    overlay.setScaleX(s->stageWidth() / (landscape ? kDesignLongSide : kDesignShortSide));
    overlay.setScaleY(s->stageHeight() / (landscape ? kDesignShortSide : kDesignLongSide));
}

// True only when the overlay sits directly on the stage, which is where this class puts it. A
// missing overlay or stage counts as not showing, so callers may remove the overlay without
// further checks.
bool RewardAdManager::showing(const std::shared_ptr<rt::DisplayObjectContainer>& overlay) {
    rt::Stage* s = stage();
    return overlay && s && overlay->parent() == s;
}

// ---- The order request ----

void RewardAdManager::requestOrder() {
    const std::string base = qvgamewrapper::ServiceAddresses::get(qvgamewrapper::ServiceAddresses::kGameData);
    const std::string address = base + "/api/" + kOrderCall;
    debug("Rewarded Ad flow request:" + address);
    std::weak_ptr<int> alive = alive_;
    if (base.empty()) {
        rt::Trace::trace("[RewardAdManager] no game-data address; the order request is not sent");
        auto fail = [this, alive] {
            if (!alive.expired()) orderFailed("no address");
        };
        // Posted, so the failure arrives after the constructor has returned, as one from the
        // network would. Without a loop it is reported on the spot.
        if (rt::EventLoop* loop = rt::EventLoop::current())
            loop->post(fail);
        else
            fail();
        return;
    }
    orderLoader_ = std::make_shared<rt::URLLoader>();
    orderLoader_->addEventListener(rt::Event::COMPLETE, [this, alive](rt::Event&) {
        if (alive.expired()) return;
        const std::string* reply = orderLoader_->data().text();
        // The size is checked before parsing, so an oversized reply never reaches the JSON parser.
        // A reply without text is read as an empty one, which counts as not JSON.
        if (reply && reply->size() > kMaxReplyBytes) {
            rt::Trace::error("the rewarded ad order from the game-data service is larger than " +
                             std::to_string(kMaxReplyBytes) + " bytes; it is not read");
            orderFailed("the reply is too large");
        } else {
            readOrder(reply ? *reply : std::string());
        }
    });
    for (const char* type : {rt::ErrorEvent::IO_ERROR, rt::ErrorEvent::SECURITY_ERROR}) {
        orderLoader_->addEventListener(type, [this, alive](rt::Event& e) {
            if (alive.expired()) return;
            auto* error = e.as<rt::ErrorEvent>();
            orderFailed(error ? error->text : std::string("request failed"));
        });
    }
    rt::OwnerScope system(rt::kSystemOwner);
    orderLoader_->load(rt::URLRequest(address));
}

void RewardAdManager::readOrder(const std::string& text) {
    // Only logged: the list in use stays rewardedAdPriorityList.
    const nlohmann::json reply = nlohmann::json::parse(text, nullptr, false);
    std::vector<std::string> names;
    if (reply.is_discarded()) {
        rt::Trace::error("the rewarded ad order from the game-data service is not JSON; the default order is logged");
        names = {"mediabrix", "hyprmx", "supersonic", "inmobi", "adcolony"};
    } else if (reply.is_array()) {
        for (const auto& entry : reply) {
            if (names.size() >= kMaxOrderNames) break;
            if (entry.is_string()) names.push_back(entry.get<std::string>());
        }
    }
    serverOrder_ = names;
    debug("Rewarded Ad flow order:" + joined(names));
}

void RewardAdManager::orderFailed(const std::string& why) {
    debug("RewardAdManager: error receiving json data");
    rt::Trace::trace("[RewardAdManager] the order request failed: " + why);
}

// ---- Availability ----

void RewardAdManager::updateText() {
    // Runs in two steps whose order matters. "replace" first becomes the standard text, then a
    // text of setting "mbr" replaces the standard one. A title "replace" thus ends as the
    // setting's achievementText, or as "Good job!" without it, while a title of the game's own
    // such as "Level 5 done" stays. The confirmation has no setting.
    if (videoTitle_ == "replace") videoTitle_ = "Good job!";
    if (bonusOffer_ == "replace") bonusOffer_ = "Get a bonus!";
    if (bonusConfirmation_ == "replace") bonusConfirmation_ = "Bonus Awarded!";
    if (auto title = ALSettings::getSubSetting("mbr", "achievementText"); title && videoTitle_ == "Good job!")
        videoTitle_ = *title;
    if (auto offer = ALSettings::getSubSetting("mbr", "rewardText"); offer && bonusOffer_ == "Get a bonus!")
        bonusOffer_ = *offer;
    if (titleTextField_) titleTextField_->setText(videoTitle_);
    if (rewardTextField_) rewardTextField_->setText(bonusOffer_);
    if (finalRewardText_) finalRewardText_->setText(bonusConfirmation_);
}

bool RewardAdManager::isRewardedVideoAvailable(const std::string& videoType, const std::string& videoTitle,
                                               const std::string& bonusOffer, const std::string& bonusConfirmation) {
    track("isRewardedVideoAvailable-" + videoType);
    videoType_ = videoType;
    videoTitle_ = videoTitle;
    bonusOffer_ = bonusOffer;
    bonusConfirmation_ = bonusConfirmation;
    // The texts must be final before the choice, since each adapter asked receives them and may
    // store them.
    updateText();
    chooseProvider();
    std::shared_ptr<AdNetworkBase> chosen = rewardedVideoProvider_;
    if (!chosen) {
        track("isRewardedVideoAvailable-fail-" + videoType_);
        return false;
    }
    // The chosen adapter is asked a second time, and this answer is the one the game gets. The
    // local pointer keeps the adapter alive during the call.
    return chosen->isRewardedVideoAvailable(videoType_, videoTitle_, bonusOffer_, bonusConfirmation_);
}

// The priority list is the outer loop, so its order decides and not the order of registration;
// adapters sharing a name are asked in the order they joined. An adapter whose name is not in the
// list is never asked.
void RewardAdManager::chooseProvider() {
    track("rewardStats-getRewardedVideoProvider");
    // A copy: an adapter asked may register another one.
    const std::vector<std::shared_ptr<AdNetworkBase>> providers = adProviders_;
    std::shared_ptr<AdNetworkBase> chosen;
    for (const std::string& name : rewardedAdPriorityList) {
        for (const auto& provider : providers) {
            if (provider->networkName != name) continue;
            track("rewardStats-check-" + name);
            if (provider->isRewardedVideoAvailable(videoType_, videoTitle_, bonusOffer_, bonusConfirmation_)) {
                track("rewardStats-" + name + "-success");
                chosen = provider;
                break;
            }
            track("rewardStats-" + name + "-fail");
        }
        if (chosen) break;
    }
    // Overwrites the earlier choice even when nothing was found, so a failed query leaves no old
    // adapter to be started.
    rewardedVideoProvider_ = chosen;
}

// ---- The request and the opt-in ----

void RewardAdManager::requestRewardedVideo() {
    track("requestRewardedVideo-" + videoType_);
    std::shared_ptr<AdNetworkBase> provider = rewardedVideoProvider_;
    if (!provider) {
        track("requestRewardedVideo-noproviders");
        notifyGame(GameWrapper::CMD_REWARD_VIDEO_FAIL);
        return;
    }
    const std::string name = provider->networkName;
    // Three ways lead on from here: an adapter with its own screens starts at once, a function
    // supplied by the game takes over the question, and otherwise the opt-in overlay is shown.
    if (provider->includesRewardUI()) {
        startVideo();
        return;
    }
    if (hasOptInFunction()) {
        track("rewardStats-showCustomOptIn-" + name);
        track("rewardStats-showCustomOptIn-" + videoType_ + "-" + name);
        // Called through a copy, so the function may replace or clear itself with supplyRewardUI()
        // while it runs. The game then answers through customOptIn().
        rt::Value function = showOptInFunction_;
        function({rt::Value(videoType_), rt::Value(videoTitle_)});
        return;
    }
    track("rewardStats-showOptIn-" + name);
    track("rewardStats-showOptIn-" + videoType_ + "-" + name);
    if (!optInOverlay_) {
        // The game is answered at once; the choice stays for a later request.
        debug("RewardAdManager: the opt-in overlay is missing");
        notifyGame(GameWrapper::CMD_REWARD_VIDEO_FAIL);
        return;
    }
    // Kept apart from the choice, which startVideo() clears, so a later click on the overlay can
    // still be tracked under the network's name.
    optInNetwork_ = name;
    showOptIn();
}

void RewardAdManager::showOptIn() {
    // An overlay that is already up keeps its state, and input is not blocked a second time.
    if (showing(optInOverlay_)) return;
    rt::Stage* s = stage();
    if (!s) {
        debug("RewardAdManager: no stage to show the opt-in on");
        notifyGame(GameWrapper::CMD_REWARD_VIDEO_FAIL);
        return;
    }
    scale(*optInOverlay_);
    // Blocked only once the stage is known, so the failure path above has nothing to undo.
    blockInput();
    if (auto clip = std::dynamic_pointer_cast<rt::MovieClip>(optInOverlay_))
        clip->gotoAndStop(1);
    else
        debug("RewardAdManager: the opt-in overlay is no timeline clip");
    s->addChild(optInOverlay_);
}

// The overlay stays up until the outcome removes it, so the button can be pressed again. The first
// press has cleared the choice by then, and the second starts nothing.
void RewardAdManager::userOptIn() {
    track("rewardStats-userOptIn-" + optInNetwork_);
    if (!rewardedVideoProvider_) {
        debug("RewardAdManager: claim with no rewarded video chosen; nothing started");
        return;
    }
    startVideo();
}

// The choice is kept, so the game may request the same video again without a new query. Input is
// released only if the overlay was really up.
void RewardAdManager::userCancel() {
    track("rewardStats-userCancel-" + optInNetwork_);
    if (showing(optInOverlay_)) {
        stage()->removeChild(optInOverlay_.get());
        unblockInput();
    }
    notifyGame(GameWrapper::CMD_REWARD_VIDEO_FAIL);
}

void RewardAdManager::customOptIn(bool optIn) {
    const std::string name = rewardedVideoProvider_ ? rewardedVideoProvider_->networkName : "none";
    if (!optIn) {
        // A refusal is only tracked: no message goes back to the game, which made this call
        // itself, and the choice stays.
        track("rewardStats-customOptOut-" + name);
        track("rewardStats-customOptOut-" + videoType_ + "-" + name);
        return;
    }
    track("rewardStats-customOptIn-" + name);
    track("rewardStats-customOptIn-" + videoType_ + "-" + name);
    if (!rewardedVideoProvider_) {
        debug("RewardAdManager: customOptIn with no rewarded video chosen");
        notifyGame(GameWrapper::CMD_REWARD_VIDEO_FAIL);
        return;
    }
    startVideo();
}

void RewardAdManager::supplyRewardUI(const rt::Value& showFunction) {
    // A value that is no function clears the stored one.
    showOptInFunction_ = showFunction.isFunction() ? showFunction : rt::Value();
}

// Needs a choice to be set, as the name is read without a check; its three callers test for it
// first.
void RewardAdManager::startVideo() {
    // The choice is cleared before the adapter runs, so a report it makes at once, or a new
    // query from the game, finds the state that follows a started video.
    std::shared_ptr<AdNetworkBase> provider = std::move(rewardedVideoProvider_);
    rewardedVideoProvider_.reset();
    track("ShowRewardedVideoCalled-" + provider->networkName);
    // An adapter that throws has not reported an outcome, so videoFail() gives the game its
    // answer.
    try {
        provider->showRewardedVideo();
    } catch (const std::exception& e) {
        debug("RewardAdManager: " + provider->networkName + " could not show a video: " + e.what());
        videoFail();
    }
}

// ---- Outcomes and closing ----

void RewardAdManager::videoSuccess() { outcome(GameWrapper::CMD_REWARD_VIDEO_COMPLETE, rewardSuccessOverlay_); }

void RewardAdManager::videoFail() { outcome(GameWrapper::CMD_REWARD_VIDEO_FAIL, rewardFailureOverlay_); }

// Ends a video in a fixed order: the opt-in leaves the stage, the game gets its message, then the
// result overlay comes up. With an opt-in function of the game's own no result overlay is shown.
void RewardAdManager::outcome(const char* message, const std::shared_ptr<rt::DisplayObjectContainer>& overlay) {
    // Remembered before the removal, after which showing() would answer false and the block set by
    // showOptIn() would not be released.
    const bool optInRemoved = showing(optInOverlay_);
    if (optInRemoved) stage()->removeChild(optInOverlay_.get());
    notifyGame(message);
    if (hasOptInFunction()) {
        // The game answers its own player; input blocked by the wrapper's opt-in comes back.
        if (optInRemoved) unblockInput();
        return;
    }
    if (!overlay) {
        debug("RewardAdManager: the result overlay is missing");
        // No overlay will come up to release the input later, so the opt-in's block has to end
        // here; the same holds when there is no stage.
        unblockInput();
        return;
    }
    scale(*overlay);
    // A second outcome while the overlay is up adds no block and no timer; the first timer still
    // closes it.
    if (showing(overlay)) return;
    rt::Stage* s = stage();
    if (!s) {
        unblockInput();
        return;
    }
    blockInput();
    s->addChild(overlay);
    std::weak_ptr<int> alive = alive_;
    rt::EventLoop* loop = rt::EventLoop::current();
    // Without a loop there is no automatic close, and the overlay stays until its button is
    // pressed.
    if (!loop) return;
    rt::OwnerScope system(rt::kSystemOwner);
    closeTimers_.push_back(loop->setTimeout(kCloseDelayMs, [this, alive] {
        if (!alive.expired()) closeTimerFired();
    }));
}

void RewardAdManager::closeTimerFired() {
    if (rt::EventLoop* loop = rt::EventLoop::current()) {
        // Forgets timers that are no longer active, so the list does not grow with every outcome;
        // those still waiting stay for the destructor to clear.
        std::erase_if(closeTimers_, [loop](rt::EventLoop::Id id) { return !loop->timerActive(id); });
    }
    // The timer does not know which result it was set for, so it tries both; closing an overlay
    // that is not up does nothing.
    closeConfirmation();
    closeFailure();
    unblockInput();
}

void RewardAdManager::closeConfirmation() { closeOverlay(rewardSuccessOverlay_); }

void RewardAdManager::closeFailure() { closeOverlay(rewardFailureOverlay_); }

// Shared by the close buttons and the timer, which may both arrive for one overlay. The one that
// comes second finds it off the stage and returns.
void RewardAdManager::closeOverlay(const std::shared_ptr<rt::DisplayObjectContainer>& overlay) {
    if (!showing(overlay)) return;
    stage()->removeChild(overlay.get());
    unblockInput();
}

// ---- Adapters ----

void RewardAdManager::includeAdProvider(std::shared_ptr<AdNetworkBase> adProvider) {
    // A null adapter is dropped, so the loops over the list need no check. One added twice is kept
    // twice.
    if (adProvider) adProviders_.push_back(std::move(adProvider));
}

void RewardAdManager::pause() {
    debug("RewardAdManager - pause");
    // Walks a copy, because an adapter that registers another one during its call would invalidate
    // the iteration; resume() does the same.
    const std::vector<std::shared_ptr<AdNetworkBase>> providers = adProviders_;
    for (const auto& provider : providers) provider->pause();
}

void RewardAdManager::resume() {
    debug("RewardAdManager - resume");
    const std::vector<std::shared_ptr<AdNetworkBase>> providers = adProviders_;
    for (const auto& provider : providers) provider->resume();
}

}  // namespace adservices
