/*
 * Draws one menu item from its element and keeps what is needed to restyle it later. The
 * constructor only reads attributes; build then draws by medium and applies scale, shadows and
 * alpha, so it must run once the object is complete. Text passes through setText, which expands it
 * and centres it, and format_ is the single record of its look. A button reuses applyShadows and
 * setTextColor to switch between its two looks without building again.
 */
#include "qvgamewrapper/menu/MenuItemBase.h"

#include <algorithm>

#include "qvgamewrapper/GameConfig.h"
#include "qvgamewrapper/QVGameWrapper.h"
#include "qvgamewrapper/assets/AssetLibrary.h"
#include "qvgamewrapper/menu/ItemValues.h"
#include "qvgamewrapper/overlays/PromotionNumbers.h"
#include "runtime/display/Bitmap.h"
#include "runtime/dynamic/Value.h"
#include "runtime/graphics/Graphics.h"
#include "runtime/text/TextField.h"

namespace qvgamewrapper::menu {
namespace {

// "\n" written out in a document (a backslash and an n) stands for a line break.
std::string withLineBreaks(std::string text) {
    // The search resumes after the inserted break, so each pair is replaced once: the six
    // characters a\nb\n become four.
    for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1)) text.replace(at, 2, "\n");
    return text;
}

}  // namespace

// build is virtual and runs from made, after construction, because a call from the constructor
// would not reach a derived class's override.
std::shared_ptr<MenuItemBase> MenuItemBase::create(const pugi::xml_node& element, const std::string& overlayName) {
    return made(std::shared_ptr<MenuItemBase>(new MenuItemBase(element, overlayName)), element);
}

// overlayName is moved from by the first initializer, so the later reads use overlayName_. This
// relies on overlayName_ being declared before the members that need it.
MenuItemBase::MenuItemBase(const pugi::xml_node& element, std::string overlayName)
    : overlayName_(std::move(overlayName)),
      action_(attributeText(element, "action").value_or(kDefaultAction)),
      color_(readColor(element, "color", kDefaultColor)),
      rollover_(readColor(element, "rollover", kDefaultRollover)),
      text_(attributeText(element, "text").value_or(kDefaultText)),
      fontSize_(overlays::readNumber(element, "fontsize", kDefaultFontSize, overlayName_)),
      align_(attributeText(element, "align").value_or("left")) {
    // A negative size counts as none.
    width_ = std::max(0.0, overlays::readNumber(element, "width", 0, overlayName_));
    height_ = std::max(0.0, overlays::readNumber(element, "height", 0, overlayName_));
}

MenuItemBase::~MenuItemBase() = default;

void MenuItemBase::build(const pugi::xml_node& element) {
    const std::string medium = attributeText(element, "medium").value_or("");
    if (medium == "text") {
        buildTextField(element);
    } else if (medium == "bitmap") {
        addPicture(attributeText(element, "source").value_or(""));
    } else if (medium == "rect") {
        // Invisible, yet it takes the pointer: a button's hit area.
        fillRectangle(0x000000, 0);
    } else if (medium == "rectFilled") {
        fillRectangle(color_, 1);
    }

    if (std::optional<double> scaleX = readPresentNumber(element, "scaleX", overlayName_)) setScaleX(*scaleX);
    if (std::optional<double> scaleY = readPresentNumber(element, "scaleY", overlayName_)) setScaleY(*scaleY);
    // hasShadows_ records that a filter element exists, even when none of them is a drop shadow;
    // the filter list is then set to an empty one.
    if (element.child("filter")) {
        hasShadows_ = true;
        shadows_ = readShadows(element, overlayName_);
        applyShadows(false);
    }
    setAlpha(overlays::readNumber(element, "alpha", 1, overlayName_));
}

void MenuItemBase::buildTextField(const pugi::xml_node& element) {
    // The text takes the pointer only when it can be selected.
    const bool selectable = attributeText(element, "selectable") == "true";
    setMouseChildren(selectable);
    if (textField_) removeChild(textField_.get());
    textField_ = std::make_shared<rt::TextField>();
    // Embedding is on unless the attribute is exactly "false", whereas bold and selectable are off
    // unless exactly "true".
    textField_->setEmbedFonts(attributeText(element, "embedFont") != "false");

    format_ = rt::TextFormat{};
    format_.font = kFont;
    format_.size = fontSize_;
    format_.color = color_;
    format_.align = rt::parseTextAlign(align_).value_or(rt::TextAlign::Left);
    format_.bold = attributeText(element, "bold") == "true";
    if (std::optional<double> leading = readPresentNumber(element, "leading", overlayName_)) format_.leading = *leading;
    textField_->setDefaultTextFormat(format_);

    textField_->setSelectable(selectable);
    textField_->setAntiAliasType("advanced");
    textField_->setMultiline(true);
    textField_->setWordWrap(true);
    textField_->setWidth(width_);
    textField_->setHeight(height_);
    // Comes after the format, wrapping and size are set, since the text height that setText
    // centres by depends on them.
    setText(text_);
    addChildAt(textField_, 0);
}

void MenuItemBase::setText(const std::string& text) {
    if (!textField_) return;
    const std::string shown = withLineBreaks(GameConfig::replaceText(text));
    // lastText_ starts without a value, so the first call goes through whatever the text. The
    // comparison uses the expanded text, so a changed config variable shows up even when the same
    // raw text is passed again.
    if (shown == lastText_) return;
    textField_->setText(shown);
    // The format is laid over the new characters again, so they carry the current colour, and the
    // height measured below fits the final look.
    textField_->setTextFormat(format_);
    lastText_ = shown;
    // With a height of 40 and a text height of 18, y is (40 - 18) / 2 - 1 = 10. Text taller than
    // the item gets a negative y and spills over both edges.
    textField_->setY((height_ - textField_->textHeight()) / 2 - 1);
}

void MenuItemBase::setTextColor(uint32_t rgb) {
    if (!textField_) return;
    // Kept in format_ so that a later setText uses this colour too. The default format covers text
    // still to come, setTextFormat the characters already shown.
    format_.color = rgb;
    textField_->setDefaultTextFormat(format_);
    textField_->setTextFormat(format_);
}

void MenuItemBase::addPicture(const std::string& source) {
    rt::Instance instance = assets::AssetLibrary::getInstance(source);
    std::shared_ptr<rt::DisplayObject> picture = std::dynamic_pointer_cast<rt::DisplayObject>(instance.display);
    // An entry that is not a display object may still hold raw pixels in its bitmapData member;
    // these are wrapped in a Bitmap to be shown.
    if (!picture && instance.object) {
        if (std::shared_ptr<rt::BitmapData> pixels = instance.object->get("bitmapData").picture())
            picture = std::make_shared<rt::Bitmap>(pixels);
    }
    if (!picture) {
        QVGameWrapper::textDebug("OVERLAY - " + overlayName_ + ": the asset library has no picture " + source);
        return;
    }
    if (auto bitmap = std::dynamic_pointer_cast<rt::Bitmap>(picture)) bitmap->setSmoothing(true);
    addChild(picture);
}

void MenuItemBase::fillRectangle(uint32_t rgb, double alpha) {
    rt::Graphics& g = graphics();
    g.beginFill(rgb, alpha);
    g.drawRect(0, 0, width_, height_);
    g.endFill();
}

void MenuItemBase::applyShadows(bool pointerOver) {
    // Without a filter element the item's filters are left untouched. Otherwise the whole list is
    // replaced, in element order, so no value of the other look remains.
    if (!hasShadows_) return;
    std::vector<rt::DropShadowFilter> filters;
    filters.reserve(shadows_.size());
    for (const ItemShadow& s : shadows_) filters.push_back(pointerOver ? s.over : s.normal);
    setFilters(std::move(filters));
}

}  // namespace qvgamewrapper::menu
