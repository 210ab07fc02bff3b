/*
 * Keeps a running checksum with one table step per byte; text takes the same path as raw bytes.
 */
#include "services/wrappertools/CRC32.h"

#include <array>

namespace services {

namespace {
constexpr uint32_t kPolynomial = 0xEDB88320u;

// The lookup table of every byte value, built once for the class.
const std::array<uint32_t, 256>& table() {
    static const std::array<uint32_t, 256> t = [] {
        std::array<uint32_t, 256> out{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1u) ? kPolynomial ^ (c >> 1) : c >> 1;
            out[n] = c;
        }
        return out;
    }();
    return t;
}
}  // namespace

void CRC32::update(std::span<const uint8_t> bytes) {
    const auto& t = table();
    // Undoing the last inversion gives the register back, so data fed in pieces ends at the same
    // value as data fed at once.
    uint32_t c = ~value_;
    for (uint8_t b : bytes) c = t[(c ^ b) & 0xFFu] ^ (c >> 8);
    value_ = ~c;
}

void CRC32::writeString(std::string_view text) {
    update({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

}  // namespace services
