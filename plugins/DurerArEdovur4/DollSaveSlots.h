#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "runtime/core/Clock.h"

namespace lumora::dressup {

class MainGameDisplay;

// The doll save slots: one named local storage object holding, per save handle and slot, the
// list of worn flags in item-index order and the date label of the save.
class DollSaveSlots {
public:
    static constexpr const char* kStorageName = "com.sorrelby.tessaloom.sorrelbyDurerArEdovur4-save";
    static constexpr const char* kEmptyLabel = "-empty-";

    static std::string slotKey(const std::string& saveHandle, int32_t slot);
    static std::string labelKey(const std::string& saveHandle, int32_t slot);
    // "month/day/year - hour:minute:second", no leading zeros, months counted 1 to 12.
    static std::string label(const rt::LocalTime& time);

    // Stores the doll's worn flags and the label, then flushes. Returns whether the flush
    // succeeded; on failure `error` (when given) receives the storage's message.
    static bool save(const MainGameDisplay& doll, int32_t slot, const rt::LocalTime& time, std::string* error);
    // Applies the slot's flags by item index and redraws; false (nothing changes) for an empty
    // slot.
    static bool load(MainGameDisplay& doll, int32_t slot);
    // The stored label, as written (older labels included), or none when the slot holds none.
    static std::optional<std::string> readLabel(const std::string& saveHandle, int32_t slot);
};

}  // namespace lumora::dressup
