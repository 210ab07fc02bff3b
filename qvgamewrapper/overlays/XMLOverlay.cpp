/*
 * Loads one overlay's module, reads its document, and shows or hides the overlay as game locations
 * arrive. Loading ends in a callback that parses the document, builds the background and menus,
 * and then handles a location that came too early. After that, checkOverlay drives everything: a
 * listed location leads to show, another one to close if the overlay hides itself. A single
 * container holds the background and the menus, and being visible means that this container sits
 * directly on the stage.
 */
#include "qvgamewrapper/overlays/XMLOverlay.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/GameConfig.h"
#include "qvgamewrapper/QVGameWrapper.h"
#include "qvgamewrapper/SettingNumber.h"
#include "qvgamewrapper/TextParts.h"
#include "qvgamewrapper/assets/AssetLibrary.h"
#include "qvgamewrapper/overlays/OverlayVariables.h"
#include "qvgamewrapper/overlays/PromotionDocument.h"
#include "qvgamewrapper/overlays/PromotionNumbers.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"

namespace qvgamewrapper::overlays {
namespace {

void debug(const std::string& text) { QVGameWrapper::textDebug(text); }

// Keeps an absent attribute apart from an empty one, which value() alone would not.
std::optional<std::string> attribute(const pugi::xml_node& element, const char* name) {
    pugi::xml_attribute a = element.attribute(name);
    if (!a) return std::nullopt;
    return std::string(a.value());
}

// Once closed by the player, these stay closed for the rest of the run.
bool staysClosed(const std::string& name) { return name == "notifyDynamic" || name == "notifyHiddenObject"; }

bool landscape() { return QVGameWrapper::ORIENTATION == "landscape"; }
// Outside landscape the two sides swap, so the landscape height serves as the width.
double frameWidth() { return landscape() ? XMLOverlay::kLandscapeWidth : XMLOverlay::kLandscapeHeight; }
double frameHeight() { return landscape() ? XMLOverlay::kLandscapeHeight : XMLOverlay::kLandscapeWidth; }

// Where one side of the menus goes in the frame: centred, at the far edge, or at the near one.
double alignedPosition(const std::optional<std::string>& alignment, const char* farEdge, double frame, double size) {
    // In a frame of 1000 with a size of 400, "center" gives 300 and the far edge 600; no
    // alignment, or an unknown one, gives 0. A size larger than the frame gives a negative
    // position for the first two.
    if (alignment == "center") return (frame - size) / 2;
    if (alignment == farEdge) return frame - size;
    return 0;
}

}  // namespace

// Loading starts here and not in the constructor, because weak_from_this yields nothing until a
// shared_ptr owns the object.
std::shared_ptr<XMLOverlay> XMLOverlay::create(const std::string& name, Environment environment) {
    std::shared_ptr<XMLOverlay> overlay(new XMLOverlay(name, std::move(environment)));
    overlay->startLoading();
    return overlay;
}

XMLOverlay::XMLOverlay(std::string name, Environment environment)
    : name_(std::move(name)),
      environment_(std::move(environment)),
      container_(std::make_shared<rt::Sprite>()),
      background_(std::make_shared<rt::Sprite>()) {
    container_->setName(name_);
    // Added first, so the menus added after loading lie above it.
    container_->addChild(background_);
}

XMLOverlay::~XMLOverlay() = default;

void XMLOverlay::startLoading() {
    const std::string file = name_ + "." + assets::AssetLibrary::kModuleExtension;
    debug("Loading:" + file);
    // The callbacks hold the overlay weakly: a load that finishes after the overlay is gone does
    // nothing, and a pending load does not keep it alive.
    std::weak_ptr<XMLOverlay> self = weak_from_this();
    assets::AssetLibrary::loadAssetModule(
        file,
        [self] {
            if (auto overlay = self.lock()) overlay->assetsLoaded();
        },
        [self] {
            if (auto overlay = self.lock()) overlay->assetsFailed();
        });
}

void XMLOverlay::assetsFailed() { debug("OVERLAY - Assets failed to load:" + name_); }

// A missing entry or a refused document returns before loaded_ is set, so later locations are just
// recorded and the overlay stays hidden.
void XMLOverlay::assetsLoaded() {
    debug("OVERLAY - Assets Loaded:" + name_);
    const std::string entry = name_ + ".xml";
    std::shared_ptr<rt::Bytes> bytes = assets::AssetLibrary::getBytes(entry);
    if (!bytes) {
        debug("OVERLAY - " + name_ + " will not show: its module has no entry " + entry);
        return;
    }
    std::string error;
    document_ = PromotionDocument::parse(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), &error);
    if (!document_) {
        debug("OVERLAY - " + name_ + " will not show: " + entry + ": " + error);
        return;
    }
    // Must come before the menus are placed, since placing uses the sizes and alignment read here.
    readConfig();

    if (environment_.menus) menus_ = environment_.menus(document_, name_);
    if (menus_ && menus_->display()) container_->addChild(menus_->display());
    // Set before the waiting location is handled, because checkOverlay would otherwise put it off
    // again.
    loaded_ = true;

    const double width = frameWidth(), height = frameHeight();
    drawBackground(width, height);
    placeMenus(width, height);
    if (checkPending_) checkOverlay(currentLocation_);
}

void XMLOverlay::readConfig() {
    pugi::xml_node config = document_->config();
    // Without this attribute the list stays empty, so no location shows the overlay.
    if (std::optional<std::string> visibleOn = attribute(config, "visibleOn"))
        for (std::string_view piece : splitText(*visibleOn, ',')) visibleOn_.emplace_back(piece);
    // A negative size counts as none.
    width_ = std::max(0.0, readNumber(config, "width", 0, name_));
    height_ = std::max(0.0, readNumber(config, "height", 0, name_));
    // Hiding is the default; just the exact text "false" turns it off.
    autoHide_ = attribute(config, "autoHide") != "false";
    defaultMenu_ = attribute(config, "defaultMenu").value_or(kDefaultMenu);
    layerPosition_ = readNumber(config, "layerPosition", kDefaultLayerPosition, name_);
    // An alignment given at registration replaces both sides from the document, even when it named
    // just one.
    if (!alignmentGiven_) {
        alignX_ = attribute(config, "alignX");
        alignY_ = attribute(config, "alignY");
    }
}

// Draws a rectangle over the whole frame for the types "black" and "white"; another type, or no
// background element, leaves the background empty. The alpha is held between 0 and 1, so 1.5 draws
// as fully opaque.
void XMLOverlay::drawBackground(double frameWidth, double frameHeight) {
    pugi::xml_node background = document_->background();
    const std::optional<std::string> type = attribute(background, "type");
    if (type != "black" && type != "white") return;
    auto rectangle = std::make_shared<rt::Shape>();
    // Without an alpha the rectangle is drawn fully transparent, as the document says.
    rectangle->graphics().beginFill(type == "black" ? 0x000000 : 0xFFFFFF,
                                    std::clamp(readNumber(background, "alpha", 0, name_), 0.0, 1.0));
    rectangle->graphics().drawRect(0, 0, frameWidth, frameHeight);
    rectangle->graphics().endFill();
    background_->addChild(rectangle);
}

void XMLOverlay::placeMenus(double frameWidth, double frameHeight) {
    if (!menus_ || !menus_->display()) return;
    menus_->display()->setX(alignedPosition(alignX_, "right", frameWidth, width_));
    menus_->display()->setY(alignedPosition(alignY_, "bottom", frameHeight, height_));
}

void XMLOverlay::setAlign(std::optional<std::string> horizontal, std::optional<std::string> vertical) {
    alignmentGiven_ = true;
    alignX_ = std::move(horizontal);
    alignY_ = std::move(vertical);
    // A registration after the load still places the menus.
    if (loaded_) placeMenus(frameWidth(), frameHeight());
}

// Before loading, a location is stored and not acted on; a later one overwrites it, so
// assetsLoaded handles just the latest. Once loaded, an unlisted location leaves an overlay with
// autoHide off as it was.
void XMLOverlay::checkOverlay(const std::string& location) {
    currentLocation_ = location;
    debug("game location:" + location);
    if (!loaded_) {
        checkPending_ = true;
        return;
    }
    checkPending_ = false;
    const bool wanted = std::find(visibleOn_.begin(), visibleOn_.end(), location) != visibleOn_.end();
    debug(name_ + " Check Overlay " + (wanted ? "true" : "false"));
    if (wanted)
        show();
    else if (autoHide_)
        close();
}

// With type "determinedByVariable", a varName whose stored value is exactly "true" picks the
// ifTrue menu; any other value, or none stored, picks ifFalse. Other types use the default menu.
// It reads document_, so it needs a finished load.
std::string XMLOverlay::menuToShow() const {
    pugi::xml_node initial = document_->initialMenu();
    if (std::string_view(initial.attribute("type").value()) != "determinedByVariable") return defaultMenu_;
    const std::string variable = GameConfig::replaceText(initial.attribute("varName").value());
    const bool isTrue = OverlayVariables::get(variable) == "true";
    return initial.attribute(isTrue ? "ifTrue" : "ifFalse").value();
}

// The menu is rendered again at each listed location, even if the overlay is already up, so its
// enter actions run again. That happens before the stage is looked up, so they run even when there
// is no stage to put the overlay on.
void XMLOverlay::show() {
    if (closedByUser_ && staysClosed(name_)) return;
    const std::string menu = menuToShow();
    debug(name_ + " Showing Menu " + menu);
    if (menus_) menus_->renderMenu(menu);

    rt::Stage* stage = environment_.stage ? environment_.stage() : nullptr;
    if (!stage) return;
    putOnStage(*stage);
    if (ALSettings::getSetting("stg") == "noScaleForced") {
        // Each axis is scaled on its own: a stage twice as wide as the frame but equally high
        // gives 2 and 1, stretching the overlay to fill it.
        const double scaleX = stage->stageWidth() / frameWidth();
        const double scaleY = stage->stageHeight() / frameHeight();
        container_->setScaleX(scaleX);
        container_->setScaleY(scaleY);
        debug("Scaling Overlay. x:" + formatNumber(scaleX) + " y:" + formatNumber(scaleY));
    }
}

void XMLOverlay::putOnStage(rt::Stage& stage) {
    // The layer is held to the stage's valid range: an overlay already there can move at most
    // to the top, a new one can go in at most above everything.
    const bool onStage = container_->parent() == &stage;
    // With five children on the stage, an overlay among them may take index 0 to 4, and a new one
    // 0 to 5.
    const int highest = onStage ? stage.numChildren() - 1 : stage.numChildren();
    const double wanted = std::isfinite(layerPosition_) ? std::floor(layerPosition_) : kDefaultLayerPosition;
    // Clamped while still a double, since converting a value outside the range of int is
    // undefined. A layer of 2.7 becomes 2 and -1 becomes 0.
    const int index = static_cast<int>(std::clamp(wanted, 0.0, static_cast<double>(highest)));
    if (onStage)
        stage.setChildIndex(container_.get(), index);
    else
        stage.addChildAt(container_, index);
}

// Acts just when the stage is the direct parent, so closing an overlay that is not up does
// nothing. The menu stays built inside the container until the next showing replaces it.
void XMLOverlay::close() {
    if (rt::DisplayObjectContainer* parent = container_->parent(); parent && parent == container_->stage())
        parent->removeChild(container_.get());
}

// The first test is needed because off the stage both sides of the comparison can be null and
// would compare equal.
bool XMLOverlay::showing() const { return container_->parent() && container_->parent() == container_->stage(); }

}  // namespace qvgamewrapper::overlays
