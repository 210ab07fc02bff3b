#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace wobfuzz {

// A ZIP archive described by its entries, so that fuzzing changes names, contents and
// compression instead of breaking checksums. The input bytes are, in order:
//   byte 0            the number of patches, modulo 8
//   5 bytes a patch   an offset (u32, little-endian, taken modulo the archive's size) and a
//                     byte XORed in there once the archive is built (lying headers, damage)
//   then entries until the input ends, each:
//     1 byte          flags: bit 0 stored (else deflated), bit 1 a folder entry (no data),
//                     bit 2 a lying header (see below)
//     1 byte          the name's length, then the name
//     4 bytes         the data's length (u32, little-endian, cut to what is left), then the data
//     4 bytes         with a lying header only: the unpacked size the entry's headers claim
//                     (u32, little-endian), written over the true one in both of its headers
struct ZipEntry {
    std::string name;
    std::vector<uint8_t> data;
    bool stored = false;
    bool folder = false;
    std::optional<uint32_t> claimedSize;  // a lying header's unpacked size

    // A file entry with its true headers.
    static ZipEntry file(std::string name, std::vector<uint8_t> data, bool stored = false) {
        ZipEntry e;
        e.name = std::move(name);
        e.data = std::move(data);
        e.stored = stored;
        return e;
    }
};

struct ZipPatch {
    uint32_t offset = 0;
    uint8_t mask = 0;
};

struct ZipRecipe {
    std::vector<ZipPatch> patches;
    std::vector<ZipEntry> entries;

    static ZipRecipe decode(const uint8_t* data, size_t size);
    std::vector<uint8_t> encode() const;
    // The archive, built with libzip, with the patches applied. `added` (when given) is told
    // which entries libzip took (it refuses some names, an empty one for instance).
    std::vector<uint8_t> build(std::vector<bool>* added = nullptr) const;
};

}  // namespace wobfuzz
