#pragma once
#include "tools/art/AssetWriter.h"

namespace art {

// Writes the pictures of the combo picker module: the paddock behind both pages
// "pickerBackground.jpg" (1024 x 600), the title "pickerTitle.png" (640 x 120), the play card
// of the shipped game "playStables.png" (300 x 250), the round buttons "moreGames.png",
// "quit.png", "grownUps.png" and "backToGames.png" (200 x 76), the small "nextAd.png"
// (64 x 64), and "adSlot.png" (300 x 250), a finished poster that stands where the house
// adverts show and reads as part of the page while none covers it.
void writePickerArt(AssetWriter& w);

}  // namespace art
