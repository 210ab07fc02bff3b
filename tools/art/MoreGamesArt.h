#pragma once
#include "tools/art/AssetWriter.h"

namespace art {

// Writes the host's more-games pictures: "moregamesL.jpg" (1024 x 600) and "moregamesP.jpg"
// (600 x 1024), a friendly panel shown where the online more-games pages are not used.
void writeMoreGamesArt(AssetWriter& w);

}  // namespace art
