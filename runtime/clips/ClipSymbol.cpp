/*
 * Looks up which key frame of a layer rules a frame, and which frame a label names.
 */
#include "runtime/clips/ClipSymbol.h"

namespace rt {

size_t LayerDef::keyAt(int frame) const {
    // With keys at 1, 5 and 10, frame 7 gives index 1. Without keys the result is still 0, so
    // callers must check it against the size.
    size_t k = 0;
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i].frame <= frame) k = i;
    return k;
}

int ClipSymbol::frameOfLabel(const std::string& label) const {
    auto it = labels.find(label);
    return it == labels.end() ? 0 : it->second;
}

}  // namespace rt
