/*
 * Reads the text, position or a pixel colour of a menu item into the calling node. A missing slot
 * gives false, while a filled slot holding the wrong kind of node gives true and leaves the node's
 * text as it was.
 */
#include "engine/values/ItemValues.h"

#include <cstdio>

#include "engine/Convert.h"
#include "engine/functions/NodeText.h"
#include "engine/functions/Slots.h"
#include "engine/menus/ItemImage.h"
#include "engine/menus/ItemText.h"

namespace lumora {

namespace {

bool writePosition(VariableBase* node, const FunctionBase::Arguments& arguments, bool horizontal) {
    if (!Slots::filled(arguments, 1)) return false;
    ItemBase* item = arguments[0]->asItem();
    // An item that has no display yet also leaves the node unchanged.
    if (item && item->display) NodeText::set(node, Convert::toText(horizontal ? item->display->x() : item->display->y()));
    return true;
}

}  // namespace

bool MenuItemText::execute(VariableBase* node, const Arguments& arguments) {
    if (!Slots::filled(arguments, 1)) return false;
    if (auto* item = dynamic_cast<ItemText*>(arguments[0])) NodeText::set(node, item->text);
    return true;
}

bool MenuItemX::execute(VariableBase* node, const Arguments& arguments) { return writePosition(node, arguments, true); }

bool MenuItemY::execute(VariableBase* node, const Arguments& arguments) { return writePosition(node, arguments, false); }

std::string ImageColorAtXY::hex(uint32_t argb) {
    // Eight hexadecimal digits for 32 bits plus the terminator; 0x00ff0010 becomes "ff0010".
    char buffer[9];
    std::snprintf(buffer, sizeof buffer, "%x", argb);
    return buffer;
}

bool ImageColorAtXY::execute(VariableBase* node, const Arguments& arguments) {
    if (!Slots::filled(arguments, 3)) return false;
    // The image is slot 2, after both coordinates, and is checked before they are converted.
    auto* image = dynamic_cast<ItemImage*>(arguments[2]);
    if (!image) return true;
    int32_t x = Convert::toInt(Slots::targetText(arguments, 0));
    int32_t y = Convert::toInt(Slots::targetText(arguments, 1));
    // Before the item has made its copy there are no pixels: every colour reads as 0.
    NodeText::set(node, hex(image->getColor(x, y)));
    return true;
}

}  // namespace lumora
