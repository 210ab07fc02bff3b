/*
 * Shows styled text in a TextField that setup builds anew and update fills. The style comes from
 * the engine's shared style sheet through the item's class name, and hovering switches to that
 * class's ":hover" rule by writing the text again. Mouse listeners sit on the display, not the
 * field, so they survive a rebuild.
 */
#include "engine/menus/ItemText.h"

#include "engine/Convert.h"
#include "engine/GameDocument.h"
#include "engine/GameSettings.h"
#include "runtime/text/FontRegistry.h"
#include "runtime/text/StyleSheet.h"
#include "runtime/text/TextField.h"

namespace lumora {

const rt::TextFormat& ItemText::defaultFormat() {
    static const rt::TextFormat format = [] {
        rt::TextFormat f;
        f.size = 30;
        f.bold = true;
        return f;
    }();
    return format;
}

ItemText::ItemText(pugi::xml_node element) : ItemBase(element) {
    subType = "ITEMTEXT";
    text = GameDocument::attr(element, "text");
    // A text child element wins over the text attribute, even when it is empty.
    if (pugi::xml_node child = element.child("text")) text = GameDocument::text(child);
    if (!GameDocument::hasAttr(element, "label")) label = text;
    className = GameDocument::attr(element, "styleClass");
    placeAtXY();
    width = Convert::toInt(GameDocument::attr(element, "width"));
    height = Convert::toInt(GameDocument::attr(element, "height"));
    // Must follow the reads above, since setup uses the text, class name and size.
    setup();

    rt::CssStyle hover = GameSettings::get().styleSheet->getStyle("." + className + ":hover");
    auto cursor = hover.find("cursor");
    if (cursor != hover.end() && (cursor->second == "hand" || cursor->second == "pointer")) {
        display->setButtonMode(true);
        display->setUseHandCursor(true);
    }
    display->addEventListener(rt::MouseEvent::MOUSE_OVER, [this](rt::Event&) { setHover(true); });
    display->addEventListener(rt::MouseEvent::MOUSE_OUT, [this](rt::Event&) { setHover(false); });
    // Releasing the button also ends the hover look, which returns only at the next mouse-over.
    display->addEventListener(rt::MouseEvent::MOUSE_UP, [this](rt::Event&) { setHover(false); });
}

void ItemText::setup() {
    display->removeChildren();
    std::shared_ptr<rt::StyleSheet> sheet = GameSettings::get().styleSheet;
    field = std::make_shared<rt::TextField>();
    field->setDefaultTextFormat(defaultFormat());
    field->setSelectable(false);
    // Keeps the field from being the mouse target, so events reach the display that has the
    // listeners.
    field->setMouseEnabled(false);
    field->setStyleSheet(sheet);
    field->setWordWrap(true);
    field->setMultiline(true);
    field->setWidth(width);
    field->setHeight(height);
    placeAtXY();

    const std::string rule = "." + className;
    rt::CssStyle style = sheet->getStyle(rule);
    // The default family is written back to the shared sheet, so the text and other items of this
    // class get it too.
    if (style["fontFamily"].empty()) {
        style["fontFamily"] = kDefaultFamily;
        sheet->setStyle(rule, style);
    }
    field->setEmbedFonts(rt::FontRegistry::shared().isEmbedded(style["fontFamily"]));
    field->setAntiAliasType("advanced");
    // The new field starts in the plain look, even if the pointer is over the item.
    hovered = false;
    update();
    display->addChild(field);
}

void ItemText::update() {
    if (!field) return;
    // For class "title" the hovered span gets class "title:hover", which matches the sheet's rule
    // ".title:hover".
    std::string cls = hovered ? className + ":hover" : className;
    // The text is inserted as it stands, so markup in it takes effect.
    field->setHtmlText("<span class=\"" + cls + "\">" + text + "</span>");
}

void ItemText::setHover(bool on) {
    hovered = on;
    update();
}

}  // namespace lumora
