#pragma once
#include "tools/art/AssetWriter.h"

namespace art {

// Writes the pictures of the e-mail opt-in: the host's e-mail button "emailButton.png"
// (200 x 64, an envelope and "Newsletter"), and for the sign-up overlay modules the large
// envelope "envelope.png" (220 x 150) and the buttons "signUp.png" and "noThanks.png"
// (240 x 76, their labels drawn in).
void writeNewsletterArt(AssetWriter& w);

}  // namespace art
