/*
 * Keeps texts in a map of maps; a read looks the position up with find, so a missing position is
 * not created.
 */
#include "engine/savedstate/TempArrays.h"

namespace lumora {

void TempArrays::write(const std::string& name, int32_t position, std::string entry) {
    arrays_[name][position] = std::move(entry);
}

std::optional<std::string> TempArrays::read(const std::string& name, int32_t position) {
    auto& array = arrays_[name];
    auto it = array.find(position);
    if (it == array.end()) return std::nullopt;
    return it->second;
}

}  // namespace lumora
