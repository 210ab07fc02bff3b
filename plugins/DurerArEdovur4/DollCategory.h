#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace lumora::dressup {

class DollItem;

// One category of a doll: its id, whether it holds backgrounds, and its items in item-index
// order (the same item objects as the doll's own list).
struct DollCategory {
    int32_t id = -1;
    bool background = false;
    std::vector<std::shared_ptr<DollItem>> itemsInOrder;
};

}  // namespace lumora::dressup
