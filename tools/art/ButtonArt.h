#pragma once
#include "tools/art/AssetWriter.h"

namespace art {

// Writes the pictures of the dressing screen's clip buttons (category icons, arrows, random,
// remove, save, load, photo, back) under "buttons/", for the buttons clip file to use.
void writeButtonArt(AssetWriter& w);

}  // namespace art
