#pragma once
#include <optional>
#include <string>

namespace qvgamewrapper {

// A setting's text read as a number, unchecked: surrounding blanks are ignored, the empty
// text is 0 and a text that is no number is not-a-number.
double readNumber(const std::string& text);

// A window side from a setting: a whole number of pixels above 0 and at most `max`; none for
// an absent setting and for every other value.
std::optional<int> windowSide(const std::optional<std::string>& setting, int max);

// A number as debug lines write it: whole numbers without a fraction.
std::string formatNumber(double value);

}  // namespace qvgamewrapper
