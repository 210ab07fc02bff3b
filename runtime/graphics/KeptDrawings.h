#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/graphics/Matrix.h"
#include "runtime/graphics/Rectangle.h"

namespace rt {

// The transformed drawings of one picture kept for drawing again: a picture drawn the same way
// at the same place on one frame after another (a button's icon on a stretched stage) is
// resampled once and then only blended. A drawing is kept the second time it is asked for, so
// pictures drawn once are never kept. Each holds the premultiplied pixels of its target area.
//
// Budget: a picture keeps up to kPlacements drawings of up to kMaxPixelsEach pixels each, and all
// pictures together at most kBudgetBytes; a drawing beyond them is simply not kept.
class KeptDrawings {
public:
    static constexpr size_t kPlacements = 8;
    static constexpr int64_t kMaxPixelsEach = int64_t{1} << 16;
    static constexpr int64_t kBudgetBytes = int64_t{4} << 20;

    // What makes two drawings of a picture the same: the picture's version, the transform, the
    // target area and the sampling.
    struct Key {
        uint64_t version = 0;
        Matrix m;
        IntRect target;
        bool smoothing = false;
        bool operator==(const Key&) const = default;
    };

    KeptDrawings() = default;
    KeptDrawings(const KeptDrawings&) = delete;
    KeptDrawings& operator=(const KeptDrawings&) = delete;
    ~KeptDrawings();

    // The kept pixels of the drawing (target.width per row), or null.
    const uint32_t* find(const Key& key);
    // Room for the drawing's pixels when it was asked for before and the budget allows; else null
    // (the request is noted). The caller fills the room before the next call.
    uint32_t* keep(const Key& key);
    // Lets every drawing go.
    void clear();

    // Bytes held by the kept drawings of all pictures.
    static int64_t bytesInUse();

private:
    struct Drawing {
        Key key;
        std::vector<uint32_t> pixels;
        uint64_t lastUse = 0;
    };
    // Drops every drawing and request of an earlier version of the picture.
    void forgetOtherVersions(uint64_t version);
    void drop(size_t index);

    std::vector<Drawing> drawings_;
    std::vector<Key> asked_;  // requests not kept yet, oldest first
    uint64_t uses_ = 0;
};

}  // namespace rt
