/*
 * Keeps a newsletter invitation on the stage in two forms, a menu button and a sign-up overlay
 * loaded from a display module, and turns a click on either into a mailto link. The constructor
 * reads the settings, builds the button and starts the module load; game states then add or remove
 * the button, and the overlay can be shown once the load has delivered a usable root. Outside
 * calls enter through static methods or the installed seam entry and are passed on to the single
 * instance. Listeners and commands hold a weak reference to the manager's life token, so a late
 * one does nothing after the manager is gone.
 */
#include "services/RetentionManager.h"

#include <cmath>
#include <optional>
#include <utility>

#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/FileStorage.h"
#include "qvgamewrapper/GpuFrameworkInput.h"
#include "qvgamewrapper/QVGameWrapper.h"
#include "qvgamewrapper/ServiceAddresses.h"
#include "qvgamewrapper/SettingNumber.h"
#include "qvgamewrapper/assets/AssetLibrary.h"
#include "qvgamewrapper/seams/IRetentionManager.h"
#include "qvgamewrapper/ui/InlineCommand.h"
#include "qvgamewrapper/ui/StageButtonAdapter.h"
#include "runtime/core/Owner.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/events/Event.h"
#include "runtime/graphics/BitmapData.h"
#include "runtime/modules/ApplicationDomain.h"
#include "runtime/modules/Loader.h"
#include "runtime/modules/LoaderContext.h"
#include "runtime/net/Query.h"
#include "runtime/system/SystemPorts.h"
#include "services/tracking/TrackingManager.h"

namespace services {

using qvgamewrapper::ALSettings;
using qvgamewrapper::QVGameWrapper;

namespace {
// Also the key under which GPU input is blocked and unblocked, so the calls in showOverlay,
// closeOverlay and the destructor have to use the same name.
constexpr const char* kName = "RetentionManager";
constexpr const char* kSetting = "eml";

// Paragraphs of the mail's body, in order; the last is followed by the privacy-policy address.
constexpr const char* kBodyParagraphs[] = {
    ("With this Android newsletter, you'll be first to learn about our new games and will be able to take "
     "advantage of special promotions available exclusively for subscribers!"),
    "You can unsubscribe at any time through a link in every email.",
    "By sending this email, you agree to receive our Lanternfold newsletter.",
    "We respect your privacy, and will never share your information.  Read our Privacy Policy:",
};
// Mail programs expect the line breaks of a mail's text as CR LF.
constexpr const char* kLineBreak = "\r\n";

void debug(const std::string& text) { QVGameWrapper::textDebug(text); }

// A function-local static is constructed on first use, so the slot is ready however early another
// file's start-up code asks for it.
std::shared_ptr<RetentionManager>& instanceSlot() {
    static std::shared_ptr<RetentionManager> instance;
    return instance;
}

// What the game-state fan-out and the interstitial manager reach through the host's seam.
class SeamEntry final : public qvgamewrapper::seams::IRetentionManager {
public:
    void receiveGameState(const std::string& state) override { RetentionManager::receiveGameState(state); }
    bool showEmailSignUpAd() override { return RetentionManager::showEmailSignUpAd(); }
};

// Only the exact text "landscape" picks the "l" module; every other orientation value picks "p".
// With "landscape" the result is "newsletterSignUp-l." followed by the module extension.
std::string moduleFile() {
    const char* side = QVGameWrapper::ORIENTATION == "landscape" ? "l" : "p";
    return std::string(RetentionManager::kModuleBase) + side + "." +
           qvgamewrapper::assets::AssetLibrary::kModuleExtension;
}
}  // namespace

// ---- The single instance ----

RetentionManager& RetentionManager::getInstance() {
    // The returned reference lasts only until the next create or reset, so callers should ask
    // again rather than keep it.
    if (!instanceSlot()) return create();
    return *instanceSlot();
}

RetentionManager& RetentionManager::create(StageSource stage) {
    // The old manager goes first, so its button and overlay have left the stage and its input
    // block is lifted before the new one is built.
    reset();
    // Plain new is used because the constructor is private, which std::make_shared could not
    // reach.
    instanceSlot().reset(new RetentionManager(std::move(stage)));
    qvgamewrapper::seams::RetentionManagerSeam::install(std::make_shared<SeamEntry>());
    return *instanceSlot();
}

void RetentionManager::reset() {
    // The slot is emptied before the old manager is destroyed at the end of this function, so code
    // run by its destructor finds no instance. The seam is emptied only if it still holds this
    // file's entry; another implementation installed there stays.
    std::shared_ptr<RetentionManager> old = std::move(instanceSlot());
    instanceSlot().reset();
    if (!old) return;
    if (std::dynamic_pointer_cast<SeamEntry>(qvgamewrapper::seams::RetentionManagerSeam::get()))
        qvgamewrapper::seams::RetentionManagerSeam::reset();
}

// Going through getInstance means that the first game state creates the manager, and with it
// starts the module load, if start-up has not done so.
void RetentionManager::receiveGameState(const std::string& gameState) { getInstance().gameState(gameState); }

bool RetentionManager::showEmailSignUpAd() { return getInstance().showOverlay(); }

// ---- Creation ----

RetentionManager::RetentionManager(StageSource stage) : stageSource_(std::move(stage)) {
    if (!stageSource_) {
        stageSource_ = [] { return QVGameWrapper::hostStage(); };
    }
    // The service address is set before the check for "eml", so listAddress() has a value even
    // when the feature is off. A "list" sub-setting replaces it below.
    listAddress_ = qvgamewrapper::ServiceAddresses::get(qvgamewrapper::ServiceAddresses::kNewsletterList);
    // Leaving here keeps useEmail_ false and emailButton_ null. gameState and showOverlay test the
    // flag first, which is what lets gameState use the button without a null check.
    if (!ALSettings::getSetting(kSetting)) return;
    useEmail_ = true;
    buildButton();
    if (auto name = ALSettings::getSubSetting(kSetting, "name")) signUpSource_ = *name;
    if (auto list = ALSettings::getSubSetting(kSetting, "list")) listAddress_ = *list;
    loadModule();
}

RetentionManager::~RetentionManager() {
    // A load that has already ended, well or badly, is not closed again.
    if (loader_ && !moduleSettled_) loader_->close();
    if (emailButton_ && emailButton_->parent()) emailButton_->parent()->removeChild(emailButton_.get());
    // The overlay has a parent only while it is showing, and showing it blocked GPU input. Without
    // the unblock, the input would stay blocked under this name after the manager is gone.
    if (signUpOverlay_ && signUpOverlay_->parent()) {
        signUpOverlay_->parent()->removeChild(signUpOverlay_.get());
        qvgamewrapper::GpuFrameworkInput::unblock(kName);
    }
}

rt::Stage* RetentionManager::stage() { return stageSource_(); }

// True only for a direct child of the current stage; a null object or a missing stage gives false.
// Callers rely on this to use the stage without another null check after a true answer.
bool RetentionManager::onStage(const std::shared_ptr<rt::DisplayObject>& object) {
    rt::Stage* s = stage();
    return object && s && object->parent() == s;
}

void RetentionManager::buildButton() {
    emailButton_ = std::make_shared<rt::Sprite>();
    emailButton_->setName("emailButton");
    emailButton_->setX(0);
    emailButton_->setY(kDefaultYLocation);
    // A missing picture is only traced: the button is still bound and still put on the stage, just
    // with nothing drawn in it.
    if (std::shared_ptr<rt::BitmapData> picture = QVGameWrapper::embeddedPicture(kButtonPicture))
        emailButton_->addChild(std::make_shared<rt::Bitmap>(picture, "auto", true));
    else
        rt::Trace::trace(std::string("[RetentionManager] the e-mail button has no picture: the host module gives no ") +
                         kButtonPicture);
    // The command is handed to the adapter and may outlive the manager, so it tests the token
    // before it touches this.
    std::weak_ptr<int> alive = alive_;
    auto command = std::make_shared<qvgamewrapper::ui::InlineCommand>("sendEmail", [this, alive](const rt::ValueList&) {
        if (alive.expired()) return;
        TrackingManager::trackCustomEvent(kEventFromMenu);
        sendEmail("fromMenu");
    });
    qvgamewrapper::ui::StageButtonAdapter::bind(emailButton_, command);
}

// ---- The sign-up module ----

void RetentionManager::loadModule() {
    const std::string file = moduleFile();
    loader_ = std::make_shared<rt::Loader>();
    std::weak_ptr<int> alive = alive_;
    // The listener gets a raw pointer because a shared one would make a cycle: the loader's info
    // would own a listener that owns the loader, and neither would be freed.
    rt::Loader* raw = loader_.get();
    auto info = loader_->contentLoaderInfo();
    // The listeners are added before load() is called, so an outcome reported during that call is
    // not missed.
    info->addEventListener(rt::Event::COMPLETE, [this, alive, raw](rt::Event&) {
        if (!alive.expired()) moduleLoaded(raw->content());
    });
    for (const char* type : {rt::ErrorEvent::IO_ERROR, rt::ErrorEvent::SECURITY_ERROR}) {
        info->addEventListener(type, [this, alive, file](rt::Event& e) {
            if (alive.expired()) return;
            auto* error = e.as<rt::ErrorEvent>();
            moduleFailed(file + ": " + (error ? error->text : std::string("load failed")));
        });
    }
    // The module's classes join the host's own definitions; the load itself serves the whole
    // run and belongs to no module that may stop.
    const rt::LoaderContext context{rt::ApplicationDomain::currentDomain()};
    rt::OwnerScope system(rt::kSystemOwner);
    loader_->load(qvgamewrapper::FileStorage::getFilePath(file), context);
}

void RetentionManager::moduleLoaded(const std::shared_ptr<rt::DisplayObject>& content) {
    // Settled means that the load has ended, not that it worked; signUpOverlay_ tells the two
    // apart. A root that is no container is treated as a failed load and leaves the overlay null.
    moduleSettled_ = true;
    auto root = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(content);
    if (!root) {
        moduleFailed("the module's root is no display container");
        return;
    }
    debug("RetentionManager: optIn Overlay load complete");
    signUpOverlay_ = root;
    sizeOverlay();
    findButtons(*root);
}

void RetentionManager::moduleFailed(const std::string& why) {
    moduleSettled_ = true;
    debug("RetentionManager: Error loading overlay");
    rt::Trace::trace("[RetentionManager] " + why);
    rt::Trace::error("the e-mail sign-up overlay could not be loaded: " + why);
}

// Visits the children in order; only the first child, when it is a container, is searched
// further, before its siblings, so the search runs down the chain of first children.
void RetentionManager::findButtons(rt::DisplayObjectContainer& container) {
    for (int i = 0; i < container.numChildren(); ++i) {
        std::shared_ptr<rt::DisplayObject> child = container.getChildAt(i);
        if (!child) continue;
        if (i == 0)
            if (auto inner = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(child)) findButtons(*inner);
        // The first child's own name is tested here too, after its children were searched, so a
        // button that is itself a container is still bound.
        if (child->name() == "btn_signUp")
            bindButton(child, "userSignUp", &RetentionManager::userSignUp);
        else if (child->name() == "btn_noThanks")
            bindButton(child, "userNoThanks", &RetentionManager::userNoThanks);
    }
}

void RetentionManager::bindButton(const std::shared_ptr<rt::DisplayObject>& child, const std::string& label,
                                  void (RetentionManager::*action)()) {
    std::weak_ptr<int> alive = alive_;
    // The command stores the member function to run, so both overlay buttons share this one
    // guarded path.
    auto command = std::make_shared<qvgamewrapper::ui::InlineCommand>(label, [this, alive, action](const rt::ValueList&) {
        if (!alive.expired()) (this->*action)();
    });
    qvgamewrapper::ui::StageButtonAdapter::bind(child, command);
}

// ---- Scale ----

std::pair<double, double> RetentionManager::stageScale() {
    rt::Stage* s = stage();
    // The two axes are scaled independently. A landscape stage of 2048 by 900 gives 2048 / 1024 =
    // 2 across and 900 / 600 = 1.5 down; a portrait stage of 1200 by 2048 gives 1200 / 600 = 2 and
    // 2048 / 1024 = 2.
    if (!s || ALSettings::getSetting("stg") != "noScaleForced") return {1, 1};
    const bool landscape = QVGameWrapper::ORIENTATION == "landscape";
    return {s->stageWidth() / (landscape ? kDesignLongSide : kDesignShortSide),
            s->stageHeight() / (landscape ? kDesignShortSide : kDesignLongSide)};
}

void RetentionManager::sizeOverlay() {
    // Unless "stg" is "noScaleForced", the module keeps the scale it was loaded with rather than
    // being set to 1.
    if (!signUpOverlay_ || ALSettings::getSetting("stg") != "noScaleForced" || !stage()) return;
    const auto [sx, sy] = stageScale();
    signUpOverlay_->setScaleX(sx);
    signUpOverlay_->setScaleY(sy);
}

double RetentionManager::yLocation() const {
    std::optional<std::string> text = ALSettings::getSubSetting(kSetting, "yLocation");
    // Blank text counts as absent and is caught before parsing, so the default does not depend on
    // what readNumber makes of it. Zero and negative numbers are accepted as given.
    if (!text || text->find_first_not_of(" \t\r\n") == std::string::npos) return kDefaultYLocation;
    const double value = qvgamewrapper::readNumber(*text);
    return std::isfinite(value) ? value : kDefaultYLocation;
}

// ---- Game states ----

void RetentionManager::gameState(const std::string& state) {
    if (!useEmail_) return;
    rt::Stage* s = stage();
    if (state != "main_menu") {
        // The button is removed but kept, so the next main menu puts the same object and its bound
        // command back.
        if (onStage(emailButton_)) s->removeChild(emailButton_.get());
        return;
    }
    if (!s) {
        debug("RetentionManager: no stage for the e-mail button");
        return;
    }
    // Scale and position are worked out again at each main menu, so a changed stage size or
    // setting takes effect then. With a vertical scale of 1.5 the default position 50 becomes 75
    // stage units.
    const auto [sx, sy] = stageScale();
    emailButton_->setScaleX(sx);
    emailButton_->setScaleY(sy);
    emailButton_->setX(0);
    emailButton_->setY(yLocation() * sy);
    s->addChild(emailButton_);
}

// ---- The overlay ----

bool RetentionManager::showOverlay() {
    if (!useEmail_) return false;
    // An absent "showEmailAd" does not equal "false", so the overlay is allowed by default; other
    // spellings such as "False" allow it too.
    if (ALSettings::getSubSetting(kSetting, "showEmailAd") == "false") {
        debug("RetentionManager: the e-mail sign-up ad is disabled");
        return false;
    }
    if (!signUpOverlay_) {
        debug(moduleSettled_ ? "RetentionManager: no sign-up overlay to show" : "RetentionManager: the sign-up overlay is not loaded yet");
        return false;
    }
    // An overlay that is already up answers true without blocking the input again, so each block
    // is matched by one unblock.
    if (onStage(signUpOverlay_)) return true;
    rt::Stage* s = stage();
    if (!s) {
        debug("RetentionManager: no stage to show the sign-up overlay on");
        return false;
    }
    // The overlay was sized when it loaded, but the stage may have changed since, so it is sized
    // again before it appears.
    sizeOverlay();
    qvgamewrapper::GpuFrameworkInput::block(kName);
    s->addChild(signUpOverlay_);
    return true;
}

void RetentionManager::closeOverlay() {
    // Closing an overlay that is not showing does nothing, which also keeps the unblock from
    // running without its block.
    if (!onStage(signUpOverlay_)) return;
    stage()->removeChild(signUpOverlay_.get());
    qvgamewrapper::GpuFrameworkInput::unblock(kName);
}

void RetentionManager::userSignUp() {
    // The overlay closes whether or not the mail link could be opened; sendEmail reports no
    // result.
    TrackingManager::trackCustomEvent(kEventFromAd);
    sendEmail("fromAd");
    closeOverlay();
}

void RetentionManager::userNoThanks() {
    TrackingManager::trackCustomEvent(kEventCancelled);
    closeOverlay();
}

// ---- The mail ----

void RetentionManager::sendEmail(const std::string& source) {
    // The punctuation before the source name tells the two origins apart in the subject: with the
    // default source, the menu gives "Newsletter Sign Up From - game" and the overlay "Newsletter
    // Sign Up From : game".
    const std::string subject =
        (source == "fromMenu" ? "Newsletter Sign Up From - " : "Newsletter Sign Up From : ") + signUpSource_;
    std::string body;
    for (const char* paragraph : kBodyParagraphs) {
        // Two line breaks leave an empty line between paragraphs; the privacy address added after
        // the loop follows a single one, so it sits directly under the last paragraph.
        if (!body.empty()) body += std::string(kLineBreak) + kLineBreak;
        body += paragraph;
    }
    body += kLineBreak + qvgamewrapper::ServiceAddresses::get(qvgamewrapper::ServiceAddresses::kPrivacyPolicy);
    // Subject and body are percent-encoded because a raw space, "&" or line break would break up
    // the link's query. The list address goes in unchanged, so the setting must hold it in a form
    // valid in a mailto link.
    const std::string link =
        "mailto:" + listAddress_ + "?subject=" + rt::percentEncode(subject) + "&body=" + rt::percentEncode(body);
    debug("RetentionManager: Opening Email");
    if (!rt::openLink(link)) rt::Trace::trace("[RetentionManager] the mail link was not handed on");
    debug("RetentionManager: Email should have opened");
}

}  // namespace services
