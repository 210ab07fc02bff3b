/*
 * Caches resampled drawings per picture, with one byte count shared by all pictures. A caller
 * tries find first and, on a miss, asks keep for room, which is granted at the earliest on the
 * second request for the same key. Both first discard whatever belongs to another version.
 */
#include "runtime/graphics/KeptDrawings.h"

#include <algorithm>

namespace rt {
namespace {

int64_t inUse = 0;

}  // namespace

KeptDrawings::~KeptDrawings() { clear(); }

int64_t KeptDrawings::bytesInUse() { return inUse; }

void KeptDrawings::clear() {
    while (!drawings_.empty()) drop(drawings_.size() - 1);
    asked_.clear();
}

void KeptDrawings::drop(size_t index) {
    // The size is read before the erase destroys it; skipping this would use up the shared budget
    // for good.
    inUse -= static_cast<int64_t>(drawings_[index].pixels.size() * sizeof(uint32_t));
    drawings_.erase(drawings_.begin() + static_cast<std::ptrdiff_t>(index));
}

void KeptDrawings::forgetOtherVersions(uint64_t version) {
    // Going backwards keeps the indexes still to be visited valid after an erase.
    for (size_t i = drawings_.size(); i-- > 0;)
        if (drawings_[i].key.version != version) drop(i);
    std::erase_if(asked_, [&](const Key& k) { return k.version != version; });
}

const uint32_t* KeptDrawings::find(const Key& key) {
    forgetOtherVersions(key.version);
    for (auto& d : drawings_)
        if (d.key == key) {
            d.lastUse = ++uses_;
            return d.pixels.data();
        }
    return nullptr;
}

uint32_t* KeptDrawings::keep(const Key& key) {
    forgetOtherVersions(key.version);
    // Widened before multiplying, so large sides cannot overflow an int.
    const int64_t pixels = int64_t{key.target.width} * key.target.height;
    if (pixels <= 0 || pixels > kMaxPixelsEach) return nullptr;
    auto asked = std::find(asked_.begin(), asked_.end(), key);
    if (asked == asked_.end()) {
        if (asked_.size() >= 2 * kPlacements) asked_.erase(asked_.begin());
        asked_.push_back(key);
        return nullptr;
    }
    // The request is used up even if the budget refuses it below; the drawing must then be asked
    // for twice again.
    asked_.erase(asked);
    // A new placement takes the place of the one used longest ago.
    if (drawings_.size() >= kPlacements) {
        auto oldest = std::min_element(drawings_.begin(), drawings_.end(),
                                       [](const Drawing& a, const Drawing& b) { return a.lastUse < b.lastUse; });
        drop(static_cast<size_t>(oldest - drawings_.begin()));
    }
    const int64_t bytes = pixels * int64_t{sizeof(uint32_t)};
    // The budget equals 16 drawings of the largest size: 4194304 / (65536 * 4).
    if (inUse + bytes > kBudgetBytes) return nullptr;
    Drawing& d = drawings_.emplace_back();
    d.key = key;
    d.pixels.resize(static_cast<size_t>(pixels));
    d.lastUse = ++uses_;
    inUse += bytes;
    return d.pixels.data();
}

}  // namespace rt
