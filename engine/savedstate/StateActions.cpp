/*
 * Copies custom variables and menu items to a numbered storage object and back. Both directions
 * walk the same creation-order lists and build the same id-based keys, so a saved value returns to
 * the object with the same id. SaveState gathers all values before its single flush. LoadState
 * treats a saved x as the sign that an item was recorded, and handles older value types through
 * textOf and sideOf.
 */
#include "engine/savedstate/StateActions.h"

#include <cmath>

#include "engine/Convert.h"
#include "engine/actions/BitmapSize.h"
#include "engine/functions/NodeText.h"
#include "engine/functions/Slots.h"
#include "engine/menus/ItemBitmap.h"
#include "engine/menus/ItemText.h"
#include "engine/menus/MenuItems.h"
#include "engine/savedstate/SaveSlots.h"
#include "engine/variables/CustomVariable.h"
#include "engine/variables/CustomVariables.h"
#include "runtime/storage/SharedObject.h"

namespace lumora {

namespace {

// Item 12 and the field "x" give "menuItem-12-x". Changing this form would cut LoadState off from
// states already saved.
std::string itemKey(const ItemBase* item, const char* field) {
    return "menuItem-" + std::to_string(item->id) + "-" + field;
}

// A stored value as script text: texts as they are, numbers and Booleans in the engine's text
// form (a slot written by an older build), nothing for a missing key or a null.
std::optional<std::string> textOf(const rt::Value& value) {
    if (const std::string* text = value.text()) return *text;
    if (value.isNumber()) return Convert::toText(value.toNumber());
    if (value.isBoolean()) return std::string(Convert::toText(value.toBoolean()));
    return std::nullopt;
}

// A missing or null side keeps the current size. A number is converted directly, while a text such
// as "120" is parsed first and gives 120.
int32_t sideOf(const rt::Value& value, int32_t current) {
    if (value.isNone()) return current;
    return Convert::toInt(value.isNumber() ? value.toNumber() : Convert::toNumber(textOf(value).value_or("")));
}

}  // namespace

bool SaveState::execute(VariableBase*, const Arguments& arguments) {
    int32_t slot = SaveSlots::slotOf(Slots::text(arguments, 0));
    auto storage = SaveSlots::open(SaveSlots::stateName(slot));
    auto& data = *storage->data();
    for (CustomVariable* variable : CustomVariables::customVariablesInOrder()) {
        auto text = NodeText::read(variable);
        // Null records an absent variable, so loading makes it absent again and not empty.
        data.set("customVariable-" + std::to_string(variable->id), text ? rt::Value(*text) : rt::Value::null());
    }
    for (ItemBase* item : MenuItems::menuItemsInOrder()) {
        // An item without a display gets no keys from this save, including the x that LoadState
        // looks for.
        if (!item->display) continue;
        data.set(itemKey(item, "x"), item->display->x());
        data.set(itemKey(item, "y"), item->display->y());
        data.set(itemKey(item, "visible"), item->display->visible());
        // The item's own HTML is saved, not the field's content, which update has wrapped in a
        // span; saving that would nest another span at each load.
        if (auto* text = dynamic_cast<ItemText*>(item)) data.set(itemKey(item, "text"), text->text);
        if (auto* bitmap = dynamic_cast<ItemBitmap*>(item)) {
            data.set(itemKey(item, "width"), bitmap->width);
            data.set(itemKey(item, "height"), bitmap->height);
        }
    }
    SaveSlots::flush(*storage, "Saved state " + std::to_string(slot));
    return true;
}

bool LoadState::execute(VariableBase*, const Arguments& arguments) {
    int32_t slot = SaveSlots::slotOf(Slots::text(arguments, 0));
    auto storage = SaveSlots::open(SaveSlots::stateName(slot));
    const auto& data = *storage->data();
    for (CustomVariable* variable : CustomVariables::customVariablesInOrder())
        NodeText::setOrAbsent(variable, textOf(data.get("customVariable-" + std::to_string(variable->id))));
    for (ItemBase* item : MenuItems::menuItemsInOrder()) {
        rt::Value x = data.get(itemKey(item, "x"));
        // Without a saved x the whole item is skipped, so its visibility, text and size also stay
        // as they are.
        if (x.isNone() || !item->display) continue;
        double y = data.get(itemKey(item, "y")).toNumber();
        // Each coordinate is checked separately, so one that is not a number leaves only that axis
        // unchanged.
        if (!std::isnan(x.toNumber())) item->display->setX(x.toNumber());
        if (!std::isnan(y)) item->display->setY(y);
        rt::Value visible = data.get(itemKey(item, "visible"));
        // Once an x is found, a missing or null visibility hides the item.
        item->display->setVisible(!visible.isNone() && visible.toBoolean());
        if (auto* text = dynamic_cast<ItemText*>(item)) {
            if (auto saved = textOf(data.get(itemKey(item, "text")))) {
                text->text = *saved;
                // Assigning text changes only the member; update is what writes it to the field.
                text->update();
            }
        }
        if (auto* bitmap = dynamic_cast<ItemBitmap*>(item)) {
            // Both sides are passed together. With a saved width of 120, no saved height and a
            // current height of 80, the bitmap gets 120 by 80.
            BitmapSize::apply(*bitmap, sideOf(data.get(itemKey(item, "width")), bitmap->width),
                              sideOf(data.get(itemKey(item, "height")), bitmap->height));
        }
    }
    return true;
}

bool SaveStateExists::execute(VariableBase*, const Arguments& arguments) {
    // An unfilled slot argument answers false here; otherwise its empty text would read as 0 and
    // ask about slot 0.
    if (!Slots::filled(arguments, 1)) return false;
    return SaveSlots::exists(SaveSlots::stateName(SaveSlots::slotOf(Slots::text(arguments, 0))));
}

}  // namespace lumora
