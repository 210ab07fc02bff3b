/*
 * Parses comma-separated paths and follows them down a tree of display objects. The parse methods
 * turn text into indexes or names, and the walk methods take those lists one step at a time from a
 * start object. An empty list gives back the start itself, and a null start gives null.
 */
#include "runtime/clips/ClipWalker.h"

#include <cmath>
#include <cstdlib>

#include "runtime/clips/MovieClip.h"

namespace rt {

namespace {
// Keeps empty pieces, so "8,,1" gives three and the indexes become 8, 0, 1. A text without a comma
// is one piece, so the result is never empty.
std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        out.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

// The whole piece must be a number: "12a" stops before its end and gives 0, as do infinities and
// NaN. "0x1F" is read as hexadecimal and gives 31.
int toInt(const std::string& piece) {
    std::string t = trim(piece);
    if (t.empty()) return 0;
    char* end = nullptr;
    double v = (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) ? double(std::strtoll(t.c_str(), &end, 16))
                                                                          : std::strtod(t.c_str(), &end);
    if (end == t.c_str() || *end != '\0' || !std::isfinite(v)) return 0;
    double cut = std::trunc(v);
    // Wrap into 32 bits the way an integer conversion does.
    double m = std::fmod(cut, 4294967296.0);
    // fmod keeps the sign of its input, so negatives are lifted into the unsigned range first: -1
    // becomes 4294967295 and casts back to -1, while 4294967297 becomes 1.
    if (m < 0) m += 4294967296.0;
    return static_cast<int>(static_cast<uint32_t>(m));
}
}  // namespace

std::shared_ptr<DisplayObject> ClipWalker::byIndexes(const std::shared_ptr<DisplayObject>& start,
                                                     const std::vector<int>& path, Policy policy) {
    std::shared_ptr<DisplayObject> current = start;
    for (int index : path) {
        if (!current) return nullptr;
        auto* container = dynamic_cast<DisplayObjectContainer*>(current.get());
        // The range is checked under both policies, so even a clips-only walk fails on a bad
        // index.
        if (!container || index < 0 || index >= container->numChildren()) return nullptr;
        std::shared_ptr<DisplayObject> child = container->getChildAt(index);
        // With ClipsOnly and the path 3,1, a bitmap at index 3 is passed over and 1 then picks a
        // child of the same clip.
        if (policy == Policy::AnyChild || std::dynamic_pointer_cast<MovieClip>(child)) current = child;
    }
    return current;
}

std::shared_ptr<MovieClip> ClipWalker::byNames(const std::shared_ptr<MovieClip>& start,
                                               const std::vector<std::string>& names) {
    std::shared_ptr<MovieClip> current = start;
    for (const auto& name : names) {
        if (!current) return nullptr;
        // A missing child and one that is not a clip both cast to null, so the walk stays put and
        // a non-null start never ends in null.
        if (auto clip = std::dynamic_pointer_cast<MovieClip>(current->getChildByName(name))) current = clip;
    }
    return current;
}

std::vector<int> ClipWalker::parseIndexPath(const std::string& text) {
    std::vector<int> out;
    for (const auto& piece : split(text)) out.push_back(toInt(piece));
    return out;
}

std::vector<std::string> ClipWalker::parseNamePath(const std::string& text) {
    std::vector<std::string> out;
    for (const auto& piece : split(text)) out.push_back(trim(piece));
    return out;
}

}  // namespace rt
