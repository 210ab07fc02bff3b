#pragma once
#include "tools/art/AssetWriter.h"

namespace art {

// Writes the host's house-advert picture "ads/glimmerinn.jpg" (300 x 250): the publisher's inn
// game under a night sky, its name and a button to get it.
void writeAdvertArt(AssetWriter& w);

}  // namespace art
