#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

// Turns a relative path that came from outside (a module, a download, a setting) into a path
// inside a given folder, or refuses it. "\" counts as a separator, "." parts are dropped and
// any ".." part, an absolute path, an empty path or a control character refuses the whole
// path: such a path is a mistake or an attack, never something to repair.
class SafePath {
public:
    // The cleaned relative form ("a/./b\\c" gives "a/b/c"), or none when refused.
    static std::optional<std::string> normalise(std::string_view relative);
    // root / normalise(relative), or none when refused. A path whose existing part leads out of
    // the folder through a symbolic link is refused as well.
    static std::optional<std::filesystem::path> resolve(const std::filesystem::path& root, std::string_view relative);
    // Whether `path`, made absolute and normalised, lies inside `root` (or is root itself).
    static bool isInside(const std::filesystem::path& root, const std::filesystem::path& path);
};

}  // namespace rt
