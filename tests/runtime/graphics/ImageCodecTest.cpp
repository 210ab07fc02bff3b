/*
 * Encodes small generated pictures, decodes the bytes again and compares pixels, then feeds the
 * decoder cut, altered and oversized files. PNG must return every pixel exactly, JPEG only within
 * a tolerance. For refused input the rule checked throughout is a null picture together with an
 * error message. Four-channel JPEGs are written with libjpeg directly, and header fields are
 * patched byte by byte to reach the size limits. jpeglib.h uses FILE and size_t without declaring
 * them, so cstdio has to be included before it.
 */
#include "runtime/graphics/ImageCodec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>

#include <jpeglib.h>

namespace rt {
namespace {

// Column 0 is fully clear, column 1 opaque, and the rest have partial alpha from 80 to 162. The
// unequal sides and a colour that depends on both x and y make swapped axes or shifted rows
// visible. The largest channel value is 200, so no channel spills into its neighbour.
std::shared_ptr<BitmapData> sample(bool transparent) {
    auto b = BitmapData::create(5, 3, transparent, 0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            uint32_t a = x == 0 ? 0 : x == 1 ? 255 : uint32_t(40 * x + y);
            b->setPixel32(x, y, (a << 24) | uint32_t(x * 50) << 16 | uint32_t(y * 100) << 8 | uint32_t(x * y * 20));
        }
    return b;
}

std::shared_ptr<BitmapData> decode(const std::vector<uint8_t>& bytes, std::string* error = nullptr) {
    return decodeImage(bytes.data(), bytes.size(), error);
}

// The checksum PNG puts after each chunk, worked out bit by bit without a table. 0u - (c & 1) is
// all ones when the low bit is set and zero otherwise, so the polynomial is mixed in without a
// branch.
uint32_t crc32(const uint8_t* p, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
}

// Most significant byte first, the order PNG uses for its numbers: 9000 is 0x2328 and is written
// as 00 00 23 28.
void putBe32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (24 - 8 * i));
}

TEST(ImageCodec, PngRoundTripKeepsEveryPixel) {
    for (bool transparent : {true, false}) {
        auto original = sample(transparent);
        auto bytes = encodePng(*original);
        ASSERT_EQ(detectImageFormat(bytes.data(), bytes.size()), ImageFormat::Png);
        std::string error;
        auto back = decode(bytes, &error);
        ASSERT_TRUE(back) << error;
        ASSERT_EQ(back->width(), 5);
        ASSERT_EQ(back->height(), 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) {
                // The wanted value is read from the original picture, not computed again, so
                // anything setPixel32 rounds away while storing is not blamed on the codec.
                uint32_t want = original->getPixel32(x, y), got = back->getPixel32(x, y);
                // A fully clear pixel's colour carries no meaning once stored without premultiplication
                // in some writers; ours keeps it, so compare it too.
                EXPECT_EQ(got, want) << x << "," << y << std::hex << " got " << got << " want " << want;
            }
    }
}

TEST(ImageCodec, JpegRoundTripWithinTolerance) {
    auto original = BitmapData::create(16, 16, false, 0);
    // A smooth ramp is used because JPEG keeps gradual changes well; hard edges or noise would
    // need a tolerance too wide to prove much.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) original->setPixel(x, y, uint32_t(x * 16) << 16 | uint32_t(y * 16) << 8 | 0x80);
    for (int quality : {95, 50}) {
        auto bytes = encodeJpeg(*original, quality);
        ASSERT_EQ(detectImageFormat(bytes.data(), bytes.size()), ImageFormat::Jpeg);
        std::string error;
        auto back = decode(bytes, &error);
        ASSERT_TRUE(back) << error;
        ASSERT_EQ(back->width(), 16);
        ASSERT_EQ(back->height(), 16);
        const int tolerance = quality >= 90 ? 16 : 32;  // chroma is stored at half resolution
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                uint32_t want = original->getPixel32(x, y), got = back->getPixel32(x, y);
                EXPECT_EQ(got >> 24, 0xFFu);
                for (int sh : {16, 8, 0})
                    EXPECT_NEAR(int((got >> sh) & 0xFF), int((want >> sh) & 0xFF), tolerance) << x << "," << y;
            }
    }
    EXPECT_LT(encodeJpeg(*original, 10).size(), encodeJpeg(*original, 100).size());
    EXPECT_FALSE(encodeJpeg(*original, -5).empty()) << "quality is clamped";
}

// A uniform 8x8 four-channel JPEG holding the given stored values, as print-oriented writers make.
std::vector<uint8_t> cmykJpeg(uint8_t c, uint8_t m, uint8_t y, uint8_t k) {
    jpeg_compress_struct info{};
    jpeg_error_mgr err{};
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer and size 0, libjpeg allocates the memory itself and grows it as needed.
    // The caller owns the result and has to free it.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = 8;
    info.image_height = 8;
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    // The defaults depend on in_color_space, so it must be set before this call; the quality goes
    // after it, because the defaults would overwrite it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    uint8_t row[32];
    for (int x = 0; x < 8; ++x) {
        row[x * 4] = c;
        row[x * 4 + 1] = m;
        row[x * 4 + 2] = y;
        row[x * 4 + 3] = k;
    }
    while (info.next_scanline < 8) {
        JSAMPROW r = row;
        jpeg_write_scanlines(&info, &r, 1);
    }
    jpeg_finish_compress(&info);
    // buffer and size hold their final values only after jpeg_finish_compress has flushed the last
    // bytes. Destroying the compressor does not free the buffer, hence the separate free below.
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

TEST(ImageCodec, FourChannelJpegBecomesRgb) {
    struct Case {
        uint8_t c, m, y, k;
        uint32_t expected;
    };
    // Stored values are inverted inks: 255 means no ink.
    const Case cases[] = {{255, 0, 0, 255, 0xFFFF0000}, {255, 255, 255, 128, 0xFF808080}, {255, 255, 255, 255, 0xFFFFFFFF}};
    for (const auto& c : cases) {
        std::string error;
        auto picture = decode(cmykJpeg(c.c, c.m, c.y, c.k), &error);
        ASSERT_TRUE(picture) << error;
        uint32_t got = picture->getPixel32(3, 3);
        for (int sh : {24, 16, 8, 0}) EXPECT_NEAR(int((got >> sh) & 0xFF), int((c.expected >> sh) & 0xFF), 3) << std::hex << got;
    }
}

TEST(ImageCodec, BadBytesAreRefusedWithAMessage) {
    auto png = encodePng(*sample(true));
    auto jpeg = encodeJpeg(*sample(false), 90);

    auto corruptPng = png;
    // The PNG signature and header chunk take up the first 33 bytes, so the size still reads
    // correctly and the damage lies in what follows.
    for (size_t i = 40; i < 48 && i < corruptPng.size(); ++i) corruptPng[i] ^= 0x5A;
    auto corruptJpeg = jpeg;
    for (size_t i = jpeg.size() / 2; i < jpeg.size() - 2; ++i) corruptJpeg[i] = uint8_t(i * 7);

    // Width 9000 written into the PNG header, with its checksum corrected so only the size is wrong.
    auto widePng = png;
    // The width follows the 8 byte signature, the 4 byte chunk length and the 4 byte chunk type.
    // The checksum at 29 covers the type and the 13 header bytes, 17 bytes from offset 12. Left
    // uncorrected, it would get the file refused for the wrong reason.
    putBe32(&widePng[16], 9000);
    putBe32(&widePng[29], crc32(&widePng[12], 17));
    // Width 9216 written into the JPEG frame header.
    auto wideJpeg = jpeg;
    // After the marker FF C0 come two bytes of length, one of precision, two of height and then
    // two of width, so the width is at i + 7 and i + 8. 0x24 and 0x00 make 9216.
    for (size_t i = 2; i + 8 < wideJpeg.size(); ++i)
        if (wideJpeg[i] == 0xFF && wideJpeg[i + 1] == 0xC0) {
            wideJpeg[i + 7] = 0x24;
            wideJpeg[i + 8] = 0x00;
            break;
        }

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* messagePart;
    };
    const Case cases[] = {
        {"empty", {}, "not a PNG or JPEG"},
        {"text", {'h', 'e', 'l', 'l', 'o', '!', '!', '!', '!'}, "not a PNG or JPEG"},
        {"png signature only", std::vector<uint8_t>(png.begin(), png.begin() + 8), "PNG"},
        {"truncated png", std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2), "PNG"},
        {"corrupt png", corruptPng, "PNG"},
        {"oversized png", widePng, "too large"},
        {"truncated jpeg", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + jpeg.size() / 2), "JPEG"},
        {"jpeg signature only", {0xFF, 0xD8, 0xFF}, "JPEG"},
        {"oversized jpeg", wideJpeg, "too large"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(decode(c.bytes, &error), nullptr) << c.name;
        // Only a part of the message is compared, so its wording can change as long as it still
        // names the format or the reason.
        EXPECT_NE(error.find(c.messagePart), std::string::npos) << c.name << ": " << error;
    }
    // Garbage inside the scans may still decode (JPEG has no checksums) but never crashes.
    std::string error;
    auto damaged = decode(corruptJpeg, &error);
    if (damaged) {
        EXPECT_EQ(damaged->width(), 5);
    }
    EXPECT_EQ(decodeImage(nullptr, 10, &error), nullptr);
}

TEST(ImageCodec, EveryTruncationFailsCleanlyOrGivesWholePicture) {
    // Tries every proper prefix, from no bytes to all but the last. A cut near the end may still
    // decode, in which case the picture must have its full width; otherwise there must be a
    // message.
    for (const auto& bytes : {encodePng(*sample(true)), encodeJpeg(*sample(false), 80)})
        for (size_t n = 0; n < bytes.size(); ++n) {
            std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + n);
            std::string error;
            auto picture = decode(cut, &error);
            if (picture) {
                EXPECT_EQ(picture->width(), 5) << n;
            } else {
                EXPECT_FALSE(error.empty()) << n;
            }
        }
}

TEST(ImageCodec, DamagedBytesNeverCrash) {
    // Fixed-seed byte damage (flips, overwrites with extreme values, cut-outs) of valid files:
    // each result is either refused with a message or a picture of a sane size.
    std::mt19937 random(20261227);
    auto big = BitmapData::create(40, 30, true, 0);
    // Random pixels hardly compress, which leaves long stretches of picture data for the edits to
    // land in.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) big->setPixel32(x, y, uint32_t(random()));
    for (const auto& valid : {encodePng(*big), encodeJpeg(*big, 75)})
        for (int round = 0; round < 300; ++round) {
            auto bytes = valid;
            // The values come from the generator through % because mt19937 yields the same
            // sequence everywhere, while the standard distributions may differ between libraries.
            // A failing round can therefore be repeated.
            int edits = 1 + int(random() % 4);
            for (int e = 0; e < edits; ++e) {
                size_t at = 2 + random() % (bytes.size() - 2);  // keep the signature
                switch (random() % 3) {
                    case 0: bytes[at] ^= uint8_t(1u << (random() % 8)); break;
                    case 1: bytes[at] = (random() & 1) ? 0xFF : 0x00; break;
                    // Removes 1 to 16 bytes, stopping at the end: with 100 bytes, at = 95 and a
                    // draw of 10 bytes, only the last 5 go. Everything after the cut moves
                    // forward, so lengths stored in the file no longer match.
                    case 2: bytes.erase(bytes.begin() + at, bytes.begin() + std::min(bytes.size(), at + 1 + random() % 16)); break;
                }
                // Ends the edits once cut-outs have made the file very short. This also keeps
                // bytes.size() - 2, the divisor in the next edit, above zero.
                if (bytes.size() < 8) break;
            }
            std::string error;
            auto picture = decode(bytes, &error);
            if (picture) {
                EXPECT_TRUE(BitmapData::validSize(picture->width(), picture->height()));
            } else {
                EXPECT_FALSE(error.empty());
            }
        }
}

// Encoding after dispose reports failure through an empty vector, so callers have to check for
// empty bytes before writing them out.
TEST(ImageCodec, DisposedPictureEncodesToNothing) {
    auto b = sample(true);
    b->dispose();
    EXPECT_TRUE(encodePng(*b).empty());
    EXPECT_TRUE(encodeJpeg(*b, 80).empty());
}

}  // namespace
}  // namespace rt
