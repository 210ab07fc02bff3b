#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rt {

// The entries of a ZIP archive, read whole with libzip. Entry paths are normalised ("a/./b"
// is "a/b"); an archive with an entry that would leave it ("../x", "/x"), too many entries or
// too many unpacked bytes is refused as a whole.
class ClipArchive {
public:
    static constexpr size_t kMaxEntries = 10000;
    static constexpr uint64_t kMaxUnpackedBytes = 512ull << 20;

    // Whether the bytes start like a ZIP archive.
    static bool looksLikeZip(const std::vector<uint8_t>& bytes);
    // The archive in the bytes, or null with the reason in *error.
    static std::shared_ptr<ClipArchive> open(const std::vector<uint8_t>& bytes, std::string* error);

    // The entry's bytes, or null when there is none. The path is normalised first.
    const std::vector<uint8_t>* file(const std::string& path) const;
    std::vector<std::string> paths() const;

    // "a/b/../c" -> "a/c"; empty when the path leaves its root.
    static std::string normalise(const std::string& path);

private:
    std::map<std::string, std::vector<uint8_t>> files_;
};

}  // namespace rt
