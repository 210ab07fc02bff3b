#pragma once
#include "tools/art/AssetWriter.h"

namespace art {

// Writes the pictures of the reward overlay modules: the brand logo "brandLogo.png"
// (220 x 120), the buttons "sure.png", "noThanks.png", "wait.png", "claim.png", "cancel.png",
// "ok.png" and "close.png" (240 x 76, their labels drawn in), and the pictures of the outcome
// panels, "star.png" and "cloud.png" (140 x 120).
void writeRewardArt(AssetWriter& w);

}  // namespace art
