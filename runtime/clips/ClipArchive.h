#pragma once
#include <memory>
#include <string>
#include <vector>

#include "runtime/storage/ZipArchive.h"

namespace rt {

// The entries of a clip file's ZIP archive, under the budgets of every archive from outside
// (ZipArchive): an entry that would leave the archive ("../x", "/x"), two entries for one
// path, too many entries or declared sizes over the budgets refuse the whole archive; each
// entry is inflated when first read and reads as missing, with the reason, when it gives more
// or less than it declares.
class ClipArchive {
public:
    // Whether the bytes start like a ZIP archive.
    static bool looksLikeZip(const std::vector<uint8_t>& bytes) { return ZipArchive::looksLikeZip(bytes); }
    // The archive in the bytes (the archive keeps a copy), or null with the reason in *error.
    static std::shared_ptr<ClipArchive> open(const std::vector<uint8_t>& bytes, std::string* error);

    // The entry's bytes, or null when there is none or, with the reason in *problem, when it
    // is damaged. The path is normalised first.
    std::shared_ptr<const std::vector<uint8_t>> file(const std::string& path, std::string* problem = nullptr) const;
    std::vector<std::string> paths() const { return zip_->paths(); }

    // "a/b/../c" -> "a/c"; empty when the path leaves its root.
    static std::string normalise(const std::string& path);

private:
    explicit ClipArchive(std::unique_ptr<ZipArchive> zip) : zip_(std::move(zip)) {}
    std::unique_ptr<ZipArchive> zip_;
};

}  // namespace rt
