#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace lumora::dressup {

// Reads a colour text as 0xRRGGBB: hexadecimal digits after "#" (six, or three each doubled) or
// after "0x", a plain decimal number, or a CSS colour keyword in any letter case. A text it
// cannot read, the empty text and a missing colour give 0, black.
class ColorReader {
public:
    static uint32_t read(const std::optional<std::string>& text);
};

}  // namespace lumora::dressup
