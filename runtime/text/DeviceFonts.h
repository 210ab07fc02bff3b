#pragma once
#include <string>
#include <vector>

namespace rt {

// Where a family's four styles live on the device; an empty path means "synthesise from the
// regular face".
struct DeviceFontFiles {
    std::string family;
    std::string regular;
    std::string bold;
    std::string italic;
    std::string boldItalic;
};

// The one place that decides which installed font stands for each family name the game and
// its host ask for. The files come from Debian packages listed in scripts/packages.txt.
class DeviceFonts {
public:
    static const std::vector<DeviceFontFiles>& table();
    // The family used when a requested family is unknown.
    static const DeviceFontFiles& fallback();
};

}  // namespace rt
