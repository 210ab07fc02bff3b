/*
 * Saves and loads one text per slot under the key "string", and keeps an absent text distinct from
 * an empty one.
 */
#include "engine/savedstate/SavedStrings.h"

#include "engine/functions/NodeText.h"
#include "engine/functions/Slots.h"
#include "engine/savedstate/SaveSlots.h"
#include "runtime/storage/SharedObject.h"

namespace lumora {

bool SaveString::execute(VariableBase*, const Arguments& arguments) {
    int32_t slot = SaveSlots::slotOf(Slots::text(arguments, 0));
    auto storage = SaveSlots::open(SaveSlots::stringName(slot));
    auto text = NodeText::read(Slots::node(arguments, 1));
    // An absent text is stored as null, which LoadString turns back into absent; storing "" would
    // bring back an empty text instead.
    storage->data()->set("string", text ? rt::Value(*text) : rt::Value::null());
    SaveSlots::flush(*storage, "Saved string " + std::to_string(slot));
    return true;
}

bool LoadString::execute(VariableBase* node, const Arguments& arguments) {
    int32_t slot = SaveSlots::slotOf(Slots::text(arguments, 0));
    auto storage = SaveSlots::open(SaveSlots::stringName(slot));
    // The value is kept in a local because the text pointer taken from it below must not outlive
    // it. A stored value that is not a text counts as absent.
    rt::Value saved = storage->data()->get("string");
    if (const std::string* text = saved.text())
        NodeText::set(node, *text);
    else
        NodeText::setAbsent(node);
    return true;
}

}  // namespace lumora
