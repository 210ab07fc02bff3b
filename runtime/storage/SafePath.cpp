/*
 * Checks outside paths in two stages: normalise works on the text alone, and isInside compares
 * canonical paths, where symbolic links on the disk show. resolve runs them in that order, so the
 * path it joins to the root has no ".." left.
 */
#include "runtime/storage/SafePath.h"

#include <system_error>
#include <vector>

namespace rt {

namespace fs = std::filesystem;

std::optional<std::string> SafePath::normalise(std::string_view relative) {
    if (relative.empty()) return std::nullopt;
    for (unsigned char c : relative)
        if (c < 0x20 || c == 0x7f) return std::nullopt;
    if (relative.front() == '/' || relative.front() == '\\') return std::nullopt;
    std::vector<std::string> parts;
    std::string part;
    // Runs at each separator and once more after the loop, since the last part has no separator
    // behind it. An empty part, as in "a//b", is dropped.
    auto finish = [&]() -> bool {
        if (part == "..") return false;
        if (!part.empty() && part != ".") parts.push_back(part);
        part.clear();
        return true;
    };
    for (char c : relative) {
        if (c == '/' || c == '\\') {
            if (!finish()) return std::nullopt;
        } else {
            part += c;
        }
    }
    if (!finish() || parts.empty()) return std::nullopt;
    std::string out;
    for (const auto& p : parts) {
        if (!out.empty()) out += '/';
        out += p;
    }
    return out;
}

bool SafePath::isInside(const fs::path& root, const fs::path& path) {
    std::error_code ec;
    // weakly_canonical accepts a path whose end does not exist yet.
    fs::path r = fs::weakly_canonical(fs::absolute(root, ec), ec);
    if (ec) return false;
    fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
    if (ec) return false;
    auto ri = r.begin(), pi = p.begin();
    // Comparing whole components keeps "/a/bc" out of the root "/a/b".
    for (; ri != r.end(); ++ri, ++pi) {
        if (ri->empty()) continue;  // a trailing separator of the root
        if (pi == p.end() || *ri != *pi) return false;
    }
    return true;
}

std::optional<fs::path> SafePath::resolve(const fs::path& root, std::string_view relative) {
    auto clean = normalise(relative);
    if (!clean) return std::nullopt;
    fs::path full = root / fs::path(*clean);
    if (!isInside(root, full)) return std::nullopt;
    return full;
}

}  // namespace rt
