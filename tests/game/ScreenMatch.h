#pragma once
#include <string>

namespace rt {
class BitmapData;
}

namespace wob::gametest {

// Compares a frame with a stored expected picture (data/<name>.png). Pixels may differ a little
// (smoothing, JPEG decoding); the frame matches when almost every pixel is within a small
// distance. Gives an empty text on a match, else what differs. With WOB_UPDATE_EXPECTED set in
// the environment the frame is stored as the new expected picture instead.
std::string matchExpected(const rt::BitmapData& frame, const std::string& name);

}  // namespace wob::gametest
