/*
 * Turns a menu element into a screen of items. reLoad walks the element's children, reuses an item
 * already in the Items table and passes other item elements to loadItem. There a built-in object
 * is made first and offered to the engine's load hook, whose answer is the one the menu adopts. An
 * item from either route goes through place, which sets its depth in the menu's display.
 */
#include "engine/menus/Menu.h"

#include "engine/Convert.h"
#include "engine/EngineContext.h"
#include "engine/GameDocument.h"
#include "engine/GameSettings.h"
#include "engine/menus/ItemBitmap.h"
#include "engine/menus/ItemImage.h"
#include "engine/menus/ItemMenuOverlay.h"
#include "engine/menus/ItemMovieClip.h"
#include "engine/menus/ItemPreloader.h"
#include "engine/menus/ItemRectangle.h"
#include "engine/menus/ItemText.h"
#include "engine/menus/Items.h"
#include "engine/variables/Variables.h"

namespace lumora {
namespace {
// The type must match exactly, including case. An unknown type gives null, which leaves the hook
// in loadItem to supply the item.
ItemBase* makeBuiltIn(const std::string& kind, pugi::xml_node e) {
    if (kind == "bitmap") return Variables::make<ItemBitmap>(e);
    if (kind == "image") return Variables::make<ItemImage>(e);
    if (kind == "text") return Variables::make<ItemText>(e);
    if (kind == "rectangle") return Variables::make<ItemRectangle>(e);
    if (kind == "menuOverlay") return Variables::make<ItemMenuOverlay>(e);
    if (kind == "movieClip") return Variables::make<ItemMovieClip>(e);
    if (kind == "preloader") return Variables::make<ItemPreloader>(e);
    return nullptr;
}
}  // namespace

Menu::Menu(pugi::xml_node element) : VariableBase(element) {
    type = "MENU";
    returnType = "MENU";
    complexCodeVariableIdentifier.assign(1, '%');
    reLoad();
}

void Menu::reLoad() {
    id = Convert::toInt(GameDocument::attr(node, "id"));
    labelFromXML = GameDocument::attr(node, "label");
    // Id 7 with the label "Main" gives "%7 Main".
    label = "%" + std::to_string(id) + " " + labelFromXML;
    if (GameDocument::attr(node, "startup") == "true") GameSettings::get().startupMenu = this;
    int position = 0;
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_element && std::string_view(child.name()) == "item") {
            ItemBase* existing = Items::getItem(Convert::toInt(GameDocument::attr(child, "id")));
            if (existing) {
                place(existing, position);
                // Only the item itself is re-read here; it is not appended to itemsInOrder again,
                // so a reload does not make update run twice for it.
                existing->reload();
            } else {
                loadItem(child, position);
            }
        }
        // Counts every child node, including those that gave no item, so an item that only a later
        // reload can make still finds its place.
        ++position;
    }
}

ItemBase* Menu::loadItem(pugi::xml_node element, int position) {
    ItemBase* item = makeBuiltIn(GameDocument::attr(element, "type"), element);
    item = EngineContext::current().hooks().loadItem(element, item);
    // The hook sees the element even when a built-in was made, so it can replace a known kind as
    // well as add a new one.
    if (!item) return nullptr;
    addFoward(item);
    itemsInOrder.push_back(item);
    item->inMenu = this;
    place(item, position);
    return item;
}

void Menu::place(ItemBase* item, int position) {
    rt::DisplayObject* shown = item->display.get();
    bool isChild = display->getChildIndex(shown) >= 0;
    // The item's own display is left out because moving it frees its place. With three children
    // including this one, two others remain: position 2 is the last valid index, while position 4
    // falls through to appending.
    int others = display->numChildren() - (isChild ? 1 : 0);
    if (others >= position) {
        if (isChild)
            display->setChildIndex(shown, position);
        else
            display->addChildAt(item->display, position);
    } else {
        display->addChild(item->display);
    }
}

void Menu::update() {
    for (size_t i = 0; i < itemsInOrder.size(); ++i) itemsInOrder[i]->update();
}

}  // namespace lumora
