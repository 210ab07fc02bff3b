/*
 * Stores which items a doll wears in a shared object, as a list of on flags plus a time label for
 * each slot. Saving and loading meet through keys built from the doll's saveHandle and the slot
 * number, so changing either key format orphans existing saves.
 */
#include "plugins/DurerArEdovur4/DollSaveSlots.h"

#include "plugins/DurerArEdovur4/MainGameDisplay.h"
#include "runtime/storage/SharedObject.h"

namespace lumora::dressup {

std::string DollSaveSlots::slotKey(const std::string& saveHandle, int32_t slot) {
    // Handle "anna" and slot 2 give "doll-anna-slot-2"; the label key adds "-label".
    return "doll-" + saveHandle + "-slot-" + std::to_string(slot);
}

std::string DollSaveSlots::labelKey(const std::string& saveHandle, int32_t slot) {
    return slotKey(saveHandle, slot) + "-label";
}

std::string DollSaveSlots::label(const rt::LocalTime& t) {
    // Numbers are not zero-padded: five past nine and three seconds reads 9:5:3.
    return std::to_string(t.month) + "/" + std::to_string(t.day) + "/" + std::to_string(t.year) + " - " +
           std::to_string(t.hour) + ":" + std::to_string(t.minute) + ":" + std::to_string(t.second);
}

bool DollSaveSlots::save(const MainGameDisplay& doll, int32_t slot, const rt::LocalTime& time, std::string* error) {
    auto storage = rt::SharedObject::getLocal(kStorageName);
    rt::ValueList flags;
    flags.reserve(doll.itemsInOrder.size());
    // Flags carry no item id, only their position, so reordering a doll's items makes older saves
    // apply to different ones.
    for (const auto& item : doll.itemsInOrder) flags.emplace_back(item->on);
    storage->data()->set(slotKey(doll.saveHandle, slot), rt::Value(std::move(flags)));
    storage->data()->set(labelKey(doll.saveHandle, slot), rt::Value(label(time)));
    if (storage->flush() == rt::FlushStatus::Flushed) return true;
    if (error) *error = storage->lastError();
    return false;
}

bool DollSaveSlots::load(MainGameDisplay& doll, int32_t slot) {
    auto storage = rt::SharedObject::getLocal(kStorageName);
    auto flags = storage->data()->get(slotKey(doll.saveHandle, slot)).list();
    if (!flags) return false;
    // Item counts may differ from when the slot was saved: with 5 flags and 7 items, the last two
    // keep their current state.
    const size_t n = std::min(flags->size(), doll.itemsInOrder.size());
    for (size_t i = 0; i < n; ++i)
        if ((*flags)[i].isBoolean()) doll.itemsInOrder[i]->on = (*flags)[i].toBoolean();
    doll.render();
    return true;
}

std::optional<std::string> DollSaveSlots::readLabel(const std::string& saveHandle, int32_t slot) {
    auto storage = rt::SharedObject::getLocal(kStorageName);
    rt::Value stored = storage->data()->get(labelKey(saveHandle, slot));
    if (stored.isNone()) return std::nullopt;
    return stored.toText();
}

}  // namespace lumora::dressup
