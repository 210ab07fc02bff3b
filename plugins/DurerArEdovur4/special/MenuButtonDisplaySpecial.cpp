/*
 * Draws a square that changes shade under the pointer and, on a click, walks the items of the doll
 * display named by its element, giving a colour or a frame to those whose id matches. Nothing is
 * drawn or heard until setup() has run. The target, action and value are read from the element at
 * each apply(), so no copy of them is kept here.
 */
#include "plugins/DurerArEdovur4/special/MenuButtonDisplaySpecial.h"

#include "engine/Convert.h"
#include "engine/GameDocument.h"
#include "plugins/DurerArEdovur4/special/MainGameDisplaySpecial.h"
#include "runtime/events/Event.h"

namespace lumora::dressup {

namespace {
int32_t integerOr(pugi::xml_node e, const char* name, int32_t absent) {
    return GameDocument::hasAttr(e, name) ? Convert::toInt(GameDocument::attr(e, name)) : absent;
}
}  // namespace

MenuButtonDisplaySpecial::MenuButtonDisplaySpecial(pugi::xml_node element) : ItemBase(element) {
    tick = [] {};
    type = "MENUITEM";
    subType = kSubType;
}

void MenuButtonDisplaySpecial::drawSquare(uint32_t color) {
    rt::Graphics& g = display->graphics();
    // The fill has an alpha of 0.9, so without the clear the earlier shade would show through the
    // new one.
    g.clear();
    g.beginFill(color, kAlpha);
    g.drawRect(-20, -20, 40, 40);
    g.endFill();
}

void MenuButtonDisplaySpecial::setup() {
    // A second pass would add the listeners again, and one click would then run apply() twice.
    if (setUp_) return;
    setUp_ = true;
    placeAtXY();
    drawSquare(kRest);
    display->addEventListener(rt::MouseEvent::MOUSE_OVER, [this](rt::Event&) { drawSquare(kOver); });
    display->addEventListener(rt::MouseEvent::MOUSE_OUT, [this](rt::Event&) { drawSquare(kRest); });
    // Registered after the item's own click listener, so the engine's event comes first.
    display->addEventListener(rt::MouseEvent::CLICK, [this](rt::Event&) { apply(); });
}

void MenuButtonDisplaySpecial::apply() const {
    const std::string action = GameDocument::attr(node, "action");
    if (action != "CHANGE_COLOR" && action != "CHANGE_FRAME") return;
    const int32_t dollId = integerOr(node, "dollId", -1);
    const int32_t itemId = integerOr(node, "itemId", -1);
    // A missing id has become -1 by now, so it stops here just as a negative one does.
    if (dollId < 0 || itemId < 0) return;
    MainGameDisplaySpecial* doll = MainGameDisplaySpecial::find(dollId);
    if (!doll) return;
    const bool hasValue = GameDocument::hasAttr(node, "actionValue");
    const std::string value = GameDocument::attr(node, "actionValue");
    for (const auto& item : doll->itemsInOrder) {
        if (item->id != itemId) continue;
        // Without an actionValue a colour change still goes ahead, with nullopt, while a frame
        // change is skipped. A value that is present but empty reaches setColor as an empty
        // string.
        if (action == "CHANGE_COLOR")
            item->setColor(hasValue ? std::optional<std::string>(value) : std::nullopt);
        else if (hasValue)
            item->goTo(Convert::toInt(value));
    }
}

}  // namespace lumora::dressup
