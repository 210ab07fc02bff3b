#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "services/wrappertools/Adler.h"
#include "services/wrappertools/CRC32.h"

namespace services {
namespace {

uint32_t zlibCrc(const std::vector<uint8_t>& bytes) {
    return static_cast<uint32_t>(::crc32(::crc32(0L, Z_NULL, 0), bytes.data(), static_cast<uInt>(bytes.size())));
}

uint32_t zlibAdler(const std::vector<uint8_t>& bytes) {
    return static_cast<uint32_t>(::adler32(::adler32(0L, Z_NULL, 0), bytes.data(), static_cast<uInt>(bytes.size())));
}

std::vector<uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// Inputs that reach past several reductions of Adler-32: a pseudo-random run, and bytes of
// 0xFF, where the sums grow fastest.
std::vector<std::vector<uint8_t>> longInputs() {
    std::vector<uint8_t> mixed(100'003);
    uint32_t x = 12345;
    for (auto& b : mixed) {
        x = x * 1103515245u + 12345u;
        b = static_cast<uint8_t>(x >> 16);
    }
    return {mixed, std::vector<uint8_t>(3 * Adler::NMAX + 17, 0xFF)};
}

TEST(Checksums, KnownValues) {
    CRC32 crc;
    EXPECT_EQ(crc.getValue(), 0u);
    crc.writeString("abc");
    EXPECT_EQ(crc.getValue(), 0x352441C2u);
    crc.reset();
    EXPECT_EQ(crc.getValue(), 0u);
    EXPECT_EQ(Adler::stringChecksum("abc"), 0x024D0127u);
    EXPECT_EQ(Adler::stringChecksum(""), 1u);
}

TEST(Checksums, LongInputsMatchZlib) {
    for (const auto& input : longInputs()) {
        CRC32 whole;
        whole.update(input);
        EXPECT_EQ(whole.getValue(), zlibCrc(input));

        // A running checksum over pieces gives the checksum of the whole.
        CRC32 pieces;
        const size_t cut = input.size() / 3;
        pieces.update(std::span(input).first(cut));
        pieces.update(std::span(input).subspan(cut));
        EXPECT_EQ(pieces.getValue(), zlibCrc(input));

        EXPECT_EQ(Adler::checkSum(input), zlibAdler(input));
    }
}

TEST(Checksums, TextIsTakenAsUtf8) {
    const std::string text = "gr\xC3\xBC\xC3\x9F dich \xE2\x82\xAC";  // "grüß dich €"
    CRC32 crc;
    crc.writeString(text);
    EXPECT_EQ(crc.getValue(), zlibCrc(bytesOf(text)));
    EXPECT_EQ(Adler::stringChecksum(text), zlibAdler(bytesOf(text)));
}

TEST(Checksums, AdlerRangeIsClampedToTheBytes) {
    const std::vector<uint8_t> data = bytesOf("abcdef");
    struct Case {
        size_t index, length;
        std::string covered;
    };
    const std::vector<Case> cases = {
        {0, 0, "abcdef"},  // length 0: up to the end
        {2, 0, "cdef"},
        {2, 3, "cde"},
        {4, 10, "ef"},     // cut at the end
        {6, 3, ""},        // index at the end
        {10, 0, ""},       // index past the end
        {10, 4, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Adler::checkSum(data, c.index, c.length), zlibAdler(bytesOf(c.covered)))
            << "index " << c.index << ", length " << c.length;
}

}  // namespace
}  // namespace services
