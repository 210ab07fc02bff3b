/*
 * Runs the host's picker, a module whose child names say what the children do. start() waits, an
 * optional download follows, startItUp() loads the module, and pickerLoaded() places it and walks
 * its children. The walk splits names at "_" to bind buttons, enter pages and make the advert box
 * and the news view. hidePicker() and showPicker() take the picker off the stage and put it back,
 * with showingAd_ and showingReview_ telling what returns with it. Deferred callbacks test a weak
 * copy of pickerAlive_, which expires with the controller.
 */
#include "qvgamewrapper/MultiAppController.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/ApiProxy.h"
#include "qvgamewrapper/AppContext.h"
#include "qvgamewrapper/FileStorage.h"
#include "qvgamewrapper/GameWrapper.h"
#include "qvgamewrapper/PlatformType.h"
#include "qvgamewrapper/QVGameWrapper.h"
#include "qvgamewrapper/ServiceAddresses.h"
#include "qvgamewrapper/SettingNumber.h"
#include "qvgamewrapper/StartGameCommand.h"
#include "qvgamewrapper/TextParts.h"
#include "qvgamewrapper/WebViewReviews.h"
#include "qvgamewrapper/seams/IInGameAd.h"
#include "qvgamewrapper/seams/IOverlayManager.h"
#include "qvgamewrapper/ui/InlineCommand.h"
#include "qvgamewrapper/ui/StageButtonAdapter.h"
#include "qvgamewrapper/urlHandlers/SimpleURL.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Stage.h"
#include "runtime/dynamic/ClassObject.h"
#include "runtime/events/Event.h"
#include "runtime/modules/ApplicationDomain.h"
#include "runtime/modules/Loader.h"
#include "runtime/modules/LoaderContext.h"
#include "runtime/modules/LoaderInfo.h"
#include "runtime/storage/SharedObject.h"
#include "runtime/text/TextField.h"
#include "services/apis/QVGameDataAPI.h"
#include "services/net/DailyLevelUpdater.h"
#include "services/wrappertools/ZEMO.h"

#ifndef WOB_PICKER_REVEAL_CODE
#error "WOB_PICKER_REVEAL_CODE is set by the build"
#endif

namespace qvgamewrapper {

namespace {

MultiAppController::DailyLevelDownload& dailyLevelDownload() {
    // Made at first use and shared by all controllers. While it is empty, the controller uses
    // DailyLevelUpdater.
    static MultiAppController::DailyLevelDownload download;
    return download;
}

void debug(const std::string& text) { QVGameWrapper::textDebug(text); }

// Whether the part at `index` is there and says something.
bool hasPart(const std::vector<std::string>& parts, size_t index) {
    return parts.size() > index && !parts[index].empty();
}

// Halves go up, towards positive infinity: 2.5 gives 3 and -2.5 gives -2.
int roundHalfUp(double v) { return static_cast<int>(std::floor(v + 0.5)); }

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// A scale setting read as a number, 1 when absent.
double settingNumber(const char* key) {
    std::optional<std::string> text = ALSettings::getSetting(key);
    return text ? readNumber(*text) : 1;
}

bool onDesignFrame(int width, int height) {
    // The long side must match within 20 in either orientation: 1024 x 580 and 600 x 1004 pass,
    // 1024 x 570 does not.
    return (width == 1024 && height >= 580 && height <= 600) || (width == 600 && height >= 1004 && height <= 1024);
}

}  // namespace

const std::string& MultiAppController::revealCode() {
    static const std::string code = WOB_PICKER_REVEAL_CODE;
    return code;
}

void MultiAppController::setDailyLevelDownload(DailyLevelDownload download) {
    dailyLevelDownload() = std::move(download);
}

MultiAppController::MultiAppController(rt::Stage& stage, const rt::Rectangle& screenRect,
                                       std::shared_ptr<AppContext> context)
    : AppController(stage, screenRect, std::move(context)),
      waitTimer_(START_DELAY_MS, rt::Timer::Mode::OneShot, [this] {
          // The presence of "dup" counts, whatever its value. With it the picker waits for the
          // download to report back; without it the picker starts at once when the timer fires.
          if (ALSettings::getSetting("dup")) {
              auto stage = stage_.lock();
              if (!stage) return;
              std::weak_ptr<int> alive = pickerAlive_;
              // The download may finish after the controller is gone, so the callback tests the
              // token before it touches this object.
              std::function<void()> done = [this, alive] {
                  if (!alive.expired()) startItUp();
              };
              if (dailyLevelDownload())
                  dailyLevelDownload()(*stage, DAILY_LEVEL_GAME, std::move(done));
              else
                  services::DailyLevelUpdater::start(*stage, DAILY_LEVEL_GAME, std::move(done));
              return;
          }
          startItUp();
      }) {}

MultiAppController::~MultiAppController() {
    // The token goes first, so anything reported during the teardown below finds it expired and
    // leaves the half-destroyed controller alone.
    pickerAlive_.reset();
    if (auto stage = stage_.lock(); stage && stagePressListener_)
        stage->removeEventListener(rt::MouseEvent::MOUSE_DOWN, stagePressListener_);
    if (comboPickerLoader_) {
        rt::LoaderInfo& info = *comboPickerLoader_->contentLoaderInfo();
        // The listeners come off before the unload, and the loader leaves its parent, which would
        // otherwise keep sharing ownership of it.
        for (auto& [type, handle] : loaderListening_) info.removeEventListener(type, handle);
        if (comboPickerLoader_->parent()) comboPickerLoader_->parent()->removeChild(comboPickerLoader_.get());
        // Nothing uses the picker once its controller is gone.
        comboPickerLoader_->unloadAndStop();
    }
    shutDownAd();
}

void MultiAppController::start() {
    debug("starting wait timer");
    waitTimer_.start();
}

bool MultiAppController::pickerOnStage() const {
    auto stage = stage_.lock();
    // False before loading starts and after hidePicker(). The key handling and closeMoreGames()
    // take this as the sign that something else has the picker's place.
    return comboPickerLoader_ && stage && comboPickerLoader_->parent() == stage.get();
}

// ---- Loading and placing ----

void MultiAppController::startItUp() {
    auto stage = stage_.lock();
    // An existing loader means the start was already made, so a second call changes nothing. This
    // also holds after a failed load, because pickerFailed() keeps the loader.
    if (!stage || comboPickerLoader_) return;
    comboPickerLoader_ = std::make_shared<rt::Loader>();
    rt::LoaderInfo& info = *comboPickerLoader_->contentLoaderInfo();
    std::weak_ptr<int> alive = pickerAlive_;
    // The handles are stored with their event types so that the destructor can remove exactly
    // these listeners.
    loaderListening_.emplace_back(rt::Event::COMPLETE, info.addEventListener(rt::Event::COMPLETE, [this, alive](rt::Event&) {
        if (!alive.expired()) pickerLoaded();
    }));
    for (const char* type : {rt::ErrorEvent::IO_ERROR, rt::ErrorEvent::SECURITY_ERROR}) {
        loaderListening_.emplace_back(type, info.addEventListener(type, [this, alive](rt::Event& e) {
            auto* error = e.as<rt::ErrorEvent>();
            if (!alive.expired()) pickerFailed(error ? error->text : e.type());
        }));
    }
    // These scales are the starting values; placePicker() replaces them when "stg" is
    // "noScaleForced" and "csc" is "true".
    comboPickerLoader_->setScaleX(settingNumber("cox"));
    comboPickerLoader_->setScaleY(settingNumber("coy"));
    // Index 0 is the bottom of the stage, so whatever is already there stays above the picker.
    stage->addChildAt(comboPickerLoader_, 0);
    debug(std::string("loading combo picker: ") + PICKER_FILE);
    debug("stage scale mode: " + stage->scaleMode());
    // The picker is the host's own screen: it shares the host's definitions on every store.
    std::shared_ptr<rt::Loader> loader = comboPickerLoader_;
    // The local pointer keeps the loader alive for the whole call, even if something reported
    // during it were to drop the member.
    loader->load(FileStorage::getFilePath(PICKER_FILE), rt::LoaderContext{rt::ApplicationDomain::currentDomain()});
}

void MultiAppController::pickerFailed(const std::string& reason) {
    const std::string line = "Error: the combo picker could not be loaded: " + reason;
    log(line, 1);
    rt::Trace::trace("[MultiAppController] " + line);
}

void MultiAppController::pickerLoaded() {
    auto stage = stage_.lock();
    if (!stage) return;
    // The cast also gives null when there is no content, so both cases end as a failed picker.
    auto root = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(comboPickerLoader_->content());
    if (!root) {
        pickerFailed("the module's root is not a display container");
        return;
    }
    // Placing comes before the walk because it may set the context's yOffset, which openNewsView()
    // adds to the news area during the walk.
    placePicker(*stage);
    comboPicker_ = root;
    parseChildren(*comboPicker_);
}

void MultiAppController::placePicker(rt::Stage& stage) {
    const int width = stage.stageWidth(), height = stage.stageHeight();
    if (ALSettings::getSetting("stg") == "noScaleForced") {
        debug("noScaleForced: the picker keeps the stage's own size");
        if (ALSettings::getSetting("csc") == "true") {
            // The landscape frame whatever the orientation.
            comboPickerLoader_->setScaleX(width / DESIGN_WIDTH);
            comboPickerLoader_->setScaleY(height / DESIGN_HEIGHT);
            debug("picker scaled to " + formatNumber(comboPickerLoader_->scaleX()) + " x " +
                  formatNumber(comboPickerLoader_->scaleY()));
        }
    } else if (onDesignFrame(width, height)) {
        const rt::Rectangle& original = QVGameWrapper::originalScreenRect;
        const double x = (width - original.width) / 2;
        const double y = (height - original.height) / 2;
        comboPickerLoader_->setX(x);
        comboPickerLoader_->setY(y);
        if (context_) context_->yOffset = static_cast<int>(std::trunc(y));
        debug("Y offset to center content:" + rt::Value(y).toText());
    } else {
        // Any other stage size is stretched to fit, which distorts the picture when the
        // proportions differ.
        stage.setScaleMode("exactFit");
    }
    // Taken after the cases above, so it holds the mode the picker really runs with. onGameQuit()
    // puts it back.
    combiPickerStageState_ = stage.scaleMode();
}

// ---- The walk ----

void MultiAppController::parseChildren(rt::DisplayObjectContainer& container) {
    debug("children in combo picker: " + std::to_string(container.numChildren()));
    // A copy: a tap bound now cannot run during the walk, but a page's walk may change its
    // parent's list through its advert box or news view.
    const rt::DisplayObjectContainer::ChildList children = container.children();
    for (size_t i = 0; i < children.size(); ++i) {
        const std::shared_ptr<rt::DisplayObject>& child = children[i];
        debug("child name: " + child->name());
        // The first child is searched before it is handled itself, and whether or not it is
        // visible. A visible page in first place is therefore walked twice, and a hidden one once,
        // so the handlers below have to cope with both.
        if (i == 0) {
            if (auto inner = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(child)) {
                debug("We look deeper into initial levels, in case something is buried." + child->name());
                parseChildren(*inner);
            }
        }
        handleChild(child, container);
    }
}

void MultiAppController::handleChild(const std::shared_ptr<rt::DisplayObject>& child,
                                     rt::DisplayObjectContainer& walked) {
    const std::string& name = child->name();
    if (name == "txt_playerName") {
        if (auto field = std::dynamic_pointer_cast<rt::TextField>(child)) setUpPlayerNameField(field);
    } else if (name == "txt_deviceId") {
        if (auto field = std::dynamic_pointer_cast<rt::TextField>(child)) setUpDeviceIdField(field);
    }
    // Names are split at every "_", so no part holds one.
    const std::vector<std::string> parts = splitTextCopies(name, '_');
    // Relies on the split giving at least one part, even for an empty name. "btn_showpage_3" gives
    // "btn", "showpage" and "3".
    const std::string& kind = parts[0];
    if (kind == "page" && hasPart(parts, 1)) {
        // A hidden page is left alone here; showPageNumber() makes it visible and walks it later.
        if (!child->visible()) return;
        if (auto page = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(child)) {
            // Recorded before the walk, so that showPageNumber() knows which page to hide. With
            // several visible pages the last one entered is remembered.
            currentPage_ = page;
            parseChildren(*page);
        }
    } else if (kind == "event") {
        if (parts.size() > 1 && parts[1] == "reportGameState" && hasPart(parts, 2)) {
            // A part cannot contain "_", so a child's name cannot carry "main_menu" as one part;
            // "event_reportGameState_mainMenu" stands for it. Other locations pass unchanged.
            const std::string location = parts[2] == "mainMenu" ? "main_menu" : parts[2];
            if (auto overlays = seams::OverlayManagerSeam::get()) overlays->checkOverlaysWithGameLocation(location);
        }
    } else if (kind == "content") {
        handleContent(parts, *child, walked);
    } else if (kind == "btn") {
        handleButton(parts, child);
    }
}

void MultiAppController::handleContent(const std::vector<std::string>& parts, const rt::DisplayObject& child,
                                       const rt::DisplayObjectContainer& walked) {
    const std::string& name = child.name();
    if (!hasPart(parts, 1)) {
        log("Error: " + name + " is a content type but does not have additional parameters", 0);
        return;
    }
    if (parts[1] == "ad300x250") {
        if (!hasPart(parts, 2)) {
            log("Error: " + name +
                    " is an game ad but does not have all the needed information.  Format should be "
                    "content_ad300x250_{type}",
                0);
            return;
        }
        // A hidden container can still be walked as a first child, so visibility is tested again
        // before a box is made.
        if (walked.visible()) makeAdBox(parts[2], child);
    } else if (parts[1] == "webview") {
        // Called for a hidden container too: openNewsView() then logs the address and opens
        // nothing.
        if (hasPart(parts, 2)) openNewsView(parts[2], child, walked.visible());
    }
}

void MultiAppController::handleButton(const std::vector<std::string>& parts,
                                      const std::shared_ptr<rt::DisplayObject>& child) {
    const std::string& name = child->name();
    if (!hasPart(parts, 1)) {
        log("Error: " + name + " is a btn type but does not have additional parameters", 0);
        return;
    }
    const std::string& type = parts[1];
    // Parts after the third are not read, so "btn_showpage_3_x" acts like "btn_showpage_3". A type
    // that needs a value logs its absence and leaves the child unbound; an unknown type is left
    // unbound without a message.
    const bool argument = hasPart(parts, 2);
    const std::string value = argument ? parts[2] : std::string();
    if (type == "showpage") {
        if (!argument) {
            log("Error: " + name +
                    " is btn of type showpage but does not have a page number.  Format should be "
                    "btn_showpage_[pageNum]",
                0);
            return;
        }
        bindTap(child, "showPage " + value, [this, value] { showPageNumber(value); });
    } else if (type == "showNextAd") {
        bindTap(child, "showNextAd", [this] { showNextPickerAd(); });
    } else if (type == "moregamescategory") {
        if (!argument) {
            log("Error: " + name +
                    " is btn of type moregamescategory but does not have the category name.  Format should be "
                    "btn_moregamescategory_[categoryname]",
                0);
            return;
        }
        bindTap(child, "showMoreGamesCategory " + value, [this, value] { showMoreGamesCategory(value); });
    } else if (type == "moregames") {
        bindTap(child, "showMoreGames", [this] { showMoreGames(); });
    } else if (type == "quit") {
        bindTap(child, "quitApp", [this] { quitApp(); });
    } else if (type == "openapppurchasepage") {
        if (!argument) {
            log("Error: " + name +
                    " is btn of type openAppPurchasePage but does not have the app name.  Format should be "
                    "btn_openapppurchasepage_[appname]",
                0);
            return;
        }
        bindTap(child, "openAppPurchasePage " + value, [this, value] { onOpenAppPurchasePage(value); });
    } else if (type == "loadgame") {
        if (!argument) {
            log("Error: " + name + " is btn of type loadgame but does not have the game name.", 0);
            log(std::string("Format should be btn_loadgame_[gamename], the game module's name without ") +
                    MODULE_EXTENSION,
                0);
            return;
        }
        // The address is fixed now: a copy stored later does not change this button.
        ui::StageButtonAdapter::bind(child, std::make_shared<StartGameCommand>(
                                                *this, FileStorage::getFilePath(value + MODULE_EXTENSION)));
    }
}

void MultiAppController::bindTap(const std::shared_ptr<rt::DisplayObject>& child, const std::string& label,
                                 std::function<void()> run) {
    // The child belongs to the picker module and may outlive the controller, while the given
    // function usually captures this object. The token turns a late tap into nothing.
    std::weak_ptr<int> alive = pickerAlive_;
    ui::StageButtonAdapter::bind(child, std::make_shared<ui::InlineCommand>(label, [alive, run](const rt::ValueList&) {
                                     if (!alive.expired()) run();
                                 }));
}

void MultiAppController::makeAdBox(const std::string& id, const rt::DisplayObject& child) {
    showingAd_ = true;
    // There is one box at a time: the earlier one is shut down before its successor is made, even
    // if no new box can be made after that.
    shutDownAd();
    auto stage = stage_.lock();
    std::shared_ptr<seams::IInGameAdFactory> factory = seams::InGameAdSeam::get();
    if (!stage || !factory) return;
    inGameAd_ = factory->create(*stage, context_, id);
    if (!inGameAd_) return;
    std::weak_ptr<int> alive = pickerAlive_;
    // Set before loading starts, so messages from the load itself reach the log. The sink is
    // looked up at each message, so one installed later is used too.
    inGameAd_->setLog([this, alive](const std::string& text, int level) {
        if (!alive.expired() && log) log(text, level);
    });
    // The child's own coordinates in its parent; the box applies its design frame itself.
    std::shared_ptr<seams::IInGameAd> box = inGameAd_;
    // The box takes whole numbers, so a child at x 12.5 puts it at 13. The local pointer keeps the
    // box alive through the call even if inGameAd_ changes meanwhile.
    box->loadAndShowAd(roundHalfUp(child.x()), roundHalfUp(child.y()));
}

void MultiAppController::openNewsView(const std::string& feed, const rt::DisplayObject& child,
                                      bool containerVisible) {
    const int yOffset = context_ ? context_->yOffset : 0;
    // The view's area follows the picker's vertical shift: a child at y 99.5 with an offset of 10
    // gives 100 + 10 = 110. Without a context the offset is 0 and the platform is taken as 0.
    const rt::Rectangle area{static_cast<double>(roundHalfUp(child.x())),
                             static_cast<double>(roundHalfUp(child.y()) + yOffset),
                             static_cast<double>(roundHalfUp(child.width())),
                             static_cast<double>(roundHalfUp(child.height()))};
    const std::string platform = PlatformType::platformToString(context_ ? context_->platform : 0);
    const std::string address = ServiceAddresses::get(ServiceAddresses::kGameData) + NEWS_PATH + platform + "/" + feed;
    log("Opening newsfeed to " + address, 0);
    if (!containerVisible) return;
    showingReview_ = true;
    // A view that exists is shown again as it is; the area and address worked out above are then
    // not used.
    if (webViewReview_) {
        webViewReview_->show();
        return;
    }
    auto stage = stage_.lock();
    if (!stage) return;
    webViewReview_ = std::make_unique<WebViewReviews>(*stage, area, context_ ? context_->urlHandler : nullptr, address);
}

// ---- The player's name ----

void MultiAppController::setUpPlayerNameField(const std::shared_ptr<rt::TextField>& field) {
    if (playerNameField_ == field) return;  // walked again: its listeners are there
    playerNameField_ = field;
    std::shared_ptr<rt::SharedObject> storage = rt::SharedObject::getLocal(NAME_STORAGE);
    rt::Value stored = storage->data()->get(NAME_KEY);
    // A missing, undefined or null name is replaced by the default and stored at once. If storing
    // fails, that is traced and the name is still used for this run.
    if (!storage->data()->hasMember(NAME_KEY) || stored.isUndefined() || stored.isNull()) {
        storage->data()->set(NAME_KEY, rt::Value(DEFAULT_NAME));
        if (storage->flush() != rt::FlushStatus::Flushed)
            rt::Trace::trace("[MultiAppController] the player name was not stored: " + storage->lastError());
        stored = storage->data()->get(NAME_KEY);
    }
    playerName_ = stored.toText();
    field->setText(GREETING + playerName_);
    std::weak_ptr<int> alive = pickerAlive_;
    // While idle the field shows the greeting and the name; on focus it shows the bare name, so
    // the greeting does not become part of what is edited and saved.
    field->addEventListener(rt::FocusEvent::FOCUS_IN, [this, alive](rt::Event&) {
        if (!alive.expired() && playerNameField_) playerNameField_->setText(playerName_);
    });
    field->addEventListener(rt::Event::CHANGE, [this, alive](rt::Event&) {
        if (!alive.expired()) playerNameChanged();
    });
    field->addEventListener(rt::FocusEvent::FOCUS_OUT, [this, alive](rt::Event&) {
        if (!alive.expired()) playerNameLeft();
    });
    // A press anywhere else ends the editing, as it does on a device; the runtime's stage keeps
    // the focus where nothing else takes it.
    auto stage = stage_.lock();
    // One stage listener serves all later name fields, because it reads playerNameField_ at the
    // time of the press. A press on the field itself keeps the focus.
    if (stage && !stagePressListener_) {
        stagePressListener_ = stage->addEventListener(rt::MouseEvent::MOUSE_DOWN, [this, alive](rt::Event& e) {
            if (alive.expired() || !playerNameField_) return;
            auto stage = stage_.lock();
            if (stage && stage->focus() == playerNameField_ && e.target() != playerNameField_.get())
                stage->setFocus(nullptr);
        });
    }
}

void MultiAppController::setUpDeviceIdField(const std::shared_ptr<rt::TextField>& field) {
    deviceIdField_ = field;
    // Stays hidden until the name field holds the reveal code.
    field->setVisible(false);
    field->setText(services::ZEMO::getZEMO());
}

// Only the typed text is lower-cased, so the code set by the build has to be in lower case to
// match.
bool MultiAppController::isRevealCode(const std::string& text) const { return lowerCase(text) == revealCode(); }

void MultiAppController::playerNameChanged() {
    // Tested at every change, so one more character after the code hides the field again. The walk
    // may meet the two fields in either order, hence the test for both.
    if (deviceIdField_ && playerNameField_) deviceIdField_->setVisible(isRevealCode(playerNameField_->text()));
}

void MultiAppController::playerNameLeft() {
    if (!playerNameField_) return;
    const std::string text = playerNameField_->text();
    playerName_ = text.empty() ? DEFAULT_NAME : text;
    storePlayerName();
    playerNameField_->setText(GREETING + playerName_);
    // The saved name is tested and not the field's text, which starts with the greeting by now.
    if (deviceIdField_) deviceIdField_->setVisible(isRevealCode(playerName_));
}

void MultiAppController::storePlayerName() {
    std::shared_ptr<rt::SharedObject> storage = rt::SharedObject::getLocal(NAME_STORAGE);
    storage->data()->set(NAME_KEY, rt::Value(playerName_));
    if (storage->flush() != rt::FlushStatus::Flushed)
        rt::Trace::trace("[MultiAppController] the player name was not stored: " + storage->lastError());
}

// ---- Screens and pages ----

void MultiAppController::showMoreGames(const std::string& category, const std::string& baseURL) {
    // showingReview_ stays set while the view is hidden, which lets closeMoreGames() or
    // showPicker() bring it back.
    if (showingReview_ && webViewReview_) webViewReview_->hide();
    AppController::showMoreGames(category, baseURL);
}

void MultiAppController::closeMoreGames() {
    // With the picker off the stage the news view stays hidden; showPicker() shows it when the
    // picker returns.
    if (pickerOnStage() && showingReview_ && webViewReview_) webViewReview_->show();
    AppController::closeMoreGames();
}

void MultiAppController::showMoreGamesCategory(const std::string& category) {
    if (showingReview_ && webViewReview_) webViewReview_->hide();
    // The more-games pages have no place for a category: the screen opens on its usual pages.
    AppController::showMoreGames(category);
}

void MultiAppController::showMorePocketChangeGames() {
    if (showingReview_ && webViewReview_) webViewReview_->hide();
    const std::string address = ServiceAddresses::get(ServiceAddresses::kAlternativeMoreGames);
    // An empty address is passed on as it is, without the "/", because MoreGamesShim::createUrl
    // takes an empty base to mean the context's own pages.
    AppController::showMoreGames("", address.empty() ? std::string() : address + "/");
}

void MultiAppController::hidePicker() {
    log("hiding picker", 0);
    // The loader leaves its parent but stays loaded, and both flags keep their values, so
    // showPicker() can restore the same picker without loading it again.
    if (comboPickerLoader_ && comboPickerLoader_->parent())
        comboPickerLoader_->parent()->removeChild(comboPickerLoader_.get());
    if (showingAd_ && inGameAd_) inGameAd_->hideAd();
    if (showingReview_ && webViewReview_) webViewReview_->hide();
}

void MultiAppController::showPicker() {
    debug("showing picker");
    auto stage = stage_.lock();
    if (stage && comboPickerLoader_) stage->addChildAt(comboPickerLoader_, 0);
    if (showingAd_ && inGameAd_) {
        std::shared_ptr<seams::IInGameAd> box = inGameAd_;
        // The advert is advanced while the box is still hidden, so the return does not begin with
        // the one seen before.
        box->showNextAd();
        box->showAd();
    }
    if (showingReview_ && webViewReview_) webViewReview_->show();
}

void MultiAppController::shutDownAd() {
    // The member is emptied before the call, so a call back into this class during shutdownAd()
    // finds no box to shut down twice.
    std::shared_ptr<seams::IInGameAd> box = std::move(inGameAd_);
    inGameAd_.reset();
    if (box) box->shutdownAd();
}

void MultiAppController::showNextPickerAd() {
    if (std::shared_ptr<seams::IInGameAd> box = inGameAd_) box->showNextAd();
}

void MultiAppController::showPageNumber(const std::string& number) {
    shutDownAd();
    // The news view belongs to the page being left. Clearing the flag keeps showPicker() from
    // bringing it back; a "content_webview" child of the new page sets it again.
    if (showingReview_) {
        if (webViewReview_) webViewReview_->hide();
        showingReview_ = false;
    }
    if (currentPage_) currentPage_->setVisible(false);
    const std::string name = "page_" + number;
    auto page = comboPicker_ ? std::dynamic_pointer_cast<rt::DisplayObjectContainer>(comboPicker_->getChildByName(name))
                             : nullptr;
    // Assigned even when the page is not found, so the page hidden above is no longer the current
    // one and nothing is shown in its place.
    currentPage_ = page;
    if (!page) {
        debug("The combo picker has no page " + name);
        return;
    }
    // Made visible before the walk, because adverts and news views are made only for a visible
    // container.
    page->setVisible(true);
    parseChildren(*page);
}

void MultiAppController::onOpenAppPurchasePage(const std::string& packageId) {
    debug("open app purchase:" + packageId);
    const AppPurchasePageLinks* link = context_ ? context_->findDirectLink(packageId) : nullptr;
    if (!link) {
        log("Unable to determine link URL when trying to open app purchase page for: " + packageId, 0);
        return;
    }
    // The statistic is a side matter: a client that cannot send it never keeps the page shut.
    try {
        services::QVGameDataAPI::logStat(services::QVGameDataAPI::STAT_OPEN_APP_PURCHASE_PAGE, packageId);
    } catch (const std::exception& e) {
        rt::Trace::trace(std::string("[MultiAppController] stat 7 not sent: ") + e.what());
    }
    const std::string url = link->url;
    // The link was found through context_, so context_ is not null here.
    if (context_->urlHandler) context_->urlHandler->handleURL(urlHandlers::SimpleURL::parseString(url));
}

// ---- Keys and quitting ----

void MultiAppController::onMainKeyDown(rt::KeyboardEvent& event) {
    if (event.keyCode != rt::KeyboardEvent::BACK) return;
    debug("Back Button Pressed:" + std::to_string(event.keyCode));
    // Marks the key as handled: the platform's default action for it is cancelled and listeners
    // later in the order do not receive it.
    auto consume = [&event] {
        event.preventDefault();
        event.stopImmediatePropagation();
    };
    // The screens are asked from the top down: an open more-games screen takes the key first, then
    // a game with an API proxy, then a game without one.
    if (showingMoreGames()) {
        closeMoreGames();
        consume();
        return;
    }
    // The local pointer keeps the proxy alive if the game quits while it is being notified.
    if (std::shared_ptr<ApiProxy> proxy = gameWrapper_->apiProxy) {
        // A game that does not declare the flag gets no decision here, and the key goes on
        // unconsumed.
        if (!proxy->apiClass || !proxy->apiClass->hasMember("gameHandlesBackButton")) return;
        if (proxy->apiClass->get("gameHandlesBackButton").toBoolean()) {
            // Consumed first: the game may quit while it handles the key.
            consume();
            proxy->notifyGame(GameWrapper::CONTAINER_BACK_BUTTON_PRESSED);
            return;
        }
        // A game that declares the flag as false is quit by the key. With the picker on the stage
        // there is no game to leave, so the key keeps its default action.
        if (!pickerOnStage()) {
            consume();
            onGameQuit();
        }
        return;
    }
    // Without a proxy, a picker that was loaded but is off the stage is the sign of a running
    // game.
    if (comboPickerLoader_ && !pickerOnStage()) {
        consume();
        onGameQuit();
    }
}

void MultiAppController::onGameQuit() {
    if (auto stage = stage_.lock())
        debug("game quit: stage scale mode " + stage->scaleMode() + ", scale " +
              formatNumber(stage->stageToWindow().a) + " x " + formatNumber(stage->stageToWindow().d));
    AppController::onGameQuit();
    // The base class ends the game first; then the stage gets the picker's scale mode back, in
    // case it was changed meanwhile, before the picker is seen again. The stored mode is empty
    // until a picker has been placed, and then the stage is left as it is.
    if (auto stage = stage_.lock(); stage && !combiPickerStageState_.empty()) stage->setScaleMode(combiPickerStageState_);
    showPicker();
}

}  // namespace qvgamewrapper
