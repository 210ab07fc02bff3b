#pragma once
#include <cstdint>
#include <span>
#include <string_view>

namespace services {

// A running CRC-32 as zip and PNG use it: reflected polynomial 0xEDB88320, register preset to
// all ones, result inverted. The value is 0 when created and after reset().
class CRC32 {
public:
    void update(std::span<const uint8_t> bytes);
    // Updates with the UTF-8 bytes of the text.
    void writeString(std::string_view text);
    uint32_t getValue() const { return value_; }
    void reset() { value_ = 0; }

private:
    uint32_t value_ = 0;
};

}  // namespace services
