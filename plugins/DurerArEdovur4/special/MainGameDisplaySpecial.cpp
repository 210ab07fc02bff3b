/*
 * Shows a special doll, a clip from a library file whose parts are governed by the dollItem
 * elements of the doll file. The constructor draws the backing, registers the display and picks
 * the doll's element; the clip and its items are made later, at the first update() that can load
 * the clip. After that, changes go straight to the items, which alter their clips themselves, so
 * no redraw is needed. Items find their way back through find(), using the display's menu item id.
 */
#include "plugins/DurerArEdovur4/special/MainGameDisplaySpecial.h"

#include <map>

#include "engine/Convert.h"
#include "engine/GameDocument.h"
#include "engine/Library.h"
#include "engine/variables/Variables.h"
#include "plugins/DurerArEdovur4/Debug.h"
#include "plugins/DurerArEdovur4/DollSystem.h"
#include "plugins/DurerArEdovur4/MainGameDisplay.h"
#include "plugins/DurerArEdovur4/Setup.h"
#include "plugins/DurerArEdovur4/special/MenuButtonDisplaySpecial.h"
#include "plugins/DurerArEdovur4/special/SpecialItemAction.h"
#include "runtime/clips/MovieClip.h"

namespace lumora::dressup {

MainGameDisplaySpecial::MainGameDisplaySpecial(pugi::xml_node element) : ItemBase(element) {
    tick = [] {};
    type = kNodeType;
    returnType = kNodeType;
    width = Convert::toInt(GameDocument::attr(element, "width"));
    height = Convert::toInt(GameDocument::attr(element, "height"));
    rt::Graphics& g = display->graphics();
    g.beginFill(kBacking, 1.0);
    g.drawRect(0, 0, width, height);
    g.endFill();

    auto file = Library::getXML(MainGameDisplay::kDollFile);
    if (!file) {
        Debug::trace(rt::Value("Special doll display " + std::to_string(id) + ": no doll file"));
        // Leaving here keeps initializedNode empty and the display unregistered, so update() never
        // builds anything.
        return;
    }
    DollSystem::dollsSpecial().push_back(this);
    const std::string wanted = GameDocument::attr(element, "dollId");
    // Ids are compared as text, so "01" does not match "1", and with duplicates the last match
    // wins. The node is a handle into the document, not a copy, so what the items write back goes
    // into that document.
    for (pugi::xml_node doll : file->document_element().children("dollSpecial"))
        if (GameDocument::attr(doll, "id") == wanted) initializedNode = doll;
}

MainGameDisplaySpecial::~MainGameDisplaySpecial() { DollSystem::forgetSpecial(this); }

MainGameDisplaySpecial* MainGameDisplaySpecial::find(int32_t menuItemId) {
    // The registry gives a position, or a negative number when no display has this id.
    int position = DollSystem::getDollSpecial(menuItemId);
    if (position < 0) return nullptr;
    return dynamic_cast<MainGameDisplaySpecial*>(DollSystem::dollsSpecial()[position]);
}

void MainGameDisplaySpecial::update() {
    // Once the clip exists, further updates do nothing. After a failed load dollMC is still empty,
    // so the next update tries again.
    if (!dollMC && initializedNode) build();
}

void MainGameDisplaySpecial::build() {
    itemsInOrder.clear();
    if (pugi::xml_attribute l = initializedNode.attribute("label")) label = l.value();
    const std::string swf = GameDocument::attr(initializedNode, "swf");
    // dollMC must be set before the items are made, because each item looks up this display in its
    // constructor and searches its part in the clip.
    dollMC = std::dynamic_pointer_cast<rt::MovieClip>(Library::getSWF(swf));
    if (!dollMC) {
        Debug::trace(rt::Value("Special doll display " + std::to_string(id) + ": no clip " + swf));
        return;
    }
    // Children are gathered by parent id first and linked in a second pass, since a child may
    // stand before its parent in the file. Items 2 and 3 with parent 1 both end up in the childs
    // of item 1.
    std::map<int32_t, std::vector<DollItemSpecial*>> children;
    for (pugi::xml_node e : initializedNode.children("dollItem")) {
        itemsInOrder.push_back(std::make_unique<DollItemSpecial>(e, id));
        // The raw pointer stays good while the vector grows, as only the owning pointers move and
        // not the items; clearing itemsInOrder ends all these links.
        DollItemSpecial* item = itemsInOrder.back().get();
        if (item->parentItemId >= 0) children[item->parentItemId].push_back(item);
    }
    for (const auto& item : itemsInOrder)
        if (auto it = children.find(item->id); it != children.end()) item->childs = it->second;
    dollMC->setX(0);
    dollMC->setY(0);
    // The clip is shown only now, after the items have restored their frames, colours and
    // visibility.
    display->addChild(dollMC);
}

// With duplicate ids only the first item in file order is found, unlike click actions, which reach
// all of them.
DollItemSpecial* MainGameDisplaySpecial::firstItem(int32_t itemId) const {
    for (const auto& item : itemsInOrder)
        if (item->id == itemId) return item.get();
    return nullptr;
}

// An id that no item has is ignored. The same holds before the doll is built, when the list is
// empty.
void MainGameDisplaySpecial::changeColorOfItem(int32_t itemId, const std::optional<std::string>& color) {
    if (DollItemSpecial* item = firstItem(itemId)) item->setColor(color);
}

void MainGameDisplaySpecial::changeCurrentFrameOfItem(int32_t itemId, int32_t frame) {
    if (DollItemSpecial* item = firstItem(itemId)) item->goTo(frame);
}

void MainGameDisplaySpecial::install() {
    Setup::provideItemKind(kNodeType, [](pugi::xml_node e) -> ItemBase* { return Variables::make<MainGameDisplaySpecial>(e); });
    Setup::provideItemKind(MenuButtonDisplaySpecial::kSubType,
                           [](pugi::xml_node e) -> ItemBase* { return Variables::make<MenuButtonDisplaySpecial>(e); });
    SpecialItemAction::supply();
}

}  // namespace lumora::dressup
