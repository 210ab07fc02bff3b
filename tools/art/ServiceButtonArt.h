#pragma once
#include "tools/art/AssetWriter.h"

namespace art {

// Writes the faces of the host's own buttons, embedded in the host module under "pics/": the
// rewards store buttons "lootsieButton.png" (a gift) and "sessionMButton.png" (a trophy star),
// 110 x 100 each with a round badge backing where the badge count stands (65..105, 70..98),
// and the lock-screen button "lockScreenButton.png" (a padlock, 64 x 64).
void writeServiceButtonArt(AssetWriter& w);

}  // namespace art
