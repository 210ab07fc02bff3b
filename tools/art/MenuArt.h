#pragma once
#include "tools/art/AssetWriter.h"

namespace art {

// Writes the menu pictures, the preloader's background and its loading picture.
void writeMenuArt(AssetWriter& w);

}  // namespace art
