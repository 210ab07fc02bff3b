/*
 * Opens a clip file's bytes as a ZIP archive and looks up entries by a cleaned path, so that
 * different spellings of one path reach the same entry.
 */
#include "runtime/clips/ClipArchive.h"

namespace rt {

std::string ClipArchive::normalise(const std::string& path) {
    if (path.empty() || path[0] == '/' || path[0] == '\\') return {};
    std::vector<std::string> parts;
    size_t start = 0;
    // The bound includes the end of the path: after "a/" one empty part is read there and skipped.
    while (start <= path.size()) {
        size_t slash = path.find_first_of("/\\", start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part == "..") {
            // A ".." with nothing left to drop leaves the root: "a/../../x" gives an empty result.
            if (parts.empty()) return {};
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : "/") + p;
    return out;
}

std::shared_ptr<ClipArchive> ClipArchive::open(const std::vector<uint8_t>& bytes, std::string* error) {
    auto zip = ZipArchive::open(std::make_shared<const Bytes>(bytes), {"the clip file", "it"}, error);
    if (!zip) return nullptr;
    return std::shared_ptr<ClipArchive>(new ClipArchive(std::move(zip)));
}

// A path that normalises to nothing gives null and leaves *problem untouched.
std::shared_ptr<const std::vector<uint8_t>> ClipArchive::file(const std::string& path, std::string* problem) const {
    const std::string clean = normalise(path);
    return clean.empty() ? nullptr : zip_->file(clean, problem);
}

}  // namespace rt
