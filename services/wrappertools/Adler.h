#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace services {

// Adler-32 as zlib defines it.
class Adler {
public:
    // The largest prime below 2^16.
    static constexpr uint32_t BASE = 65521;
    // Bytes summed between two reductions: the most for which the sums cannot overflow 32 bits.
    static constexpr size_t NMAX = 5552;

    // The checksum of `length` bytes from `index`. An index past the end is taken as the end, a
    // length of 0 means up to the end, and a length running past the end stops at the end.
    static uint32_t checkSum(std::span<const uint8_t> bytes, size_t index = 0, size_t length = 0);
    // The checksum of the UTF-8 bytes of the text.
    static uint32_t stringChecksum(std::string_view text);
};

}  // namespace services
