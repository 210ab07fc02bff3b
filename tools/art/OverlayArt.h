#pragma once
#include "tools/art/AssetWriter.h"

namespace art {

// Writes the pictures of the host's promotion overlays: "smallHappy.png" and "smallSad.png"
// (faces, 110 x 110), "smallSmoke.png" (a soft cloud behind the question, 300 x 120) and
// "closeButton.png" (48 x 48).
void writeOverlayArt(AssetWriter& w);

}  // namespace art
