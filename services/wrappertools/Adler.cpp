/*
 * Sums a byte range in two running totals, taking the remainder once per run of bytes instead of
 * after each one, which saves a division for nearly every byte.
 */
#include "services/wrappertools/Adler.h"

#include <algorithm>

namespace services {

uint32_t Adler::checkSum(std::span<const uint8_t> bytes, size_t index, size_t length) {
    index = std::min(index, bytes.size());
    const size_t available = bytes.size() - index;
    if (length == 0 || length > available) length = available;

    uint32_t a = 1;
    uint32_t b = 0;
    const uint8_t* p = bytes.data() + index;
    while (length > 0) {
        const size_t run = std::min(length, NMAX);
        for (size_t i = 0; i < run; ++i) {
            a += p[i];
            b += a;
        }
        a %= BASE;
        b %= BASE;
        p += run;
        length -= run;
    }
    // Both sums are below 65521 here, so each fits its 16-bit half.
    return (b << 16) | a;
}

uint32_t Adler::stringChecksum(std::string_view text) {
    return checkSum({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

}  // namespace services
