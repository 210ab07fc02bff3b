#pragma once
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/text/FontFace.h"

namespace rt {

// The face chosen for a run of text, and what FreeType must synthesise on top of it.
struct FontChoice {
    std::shared_ptr<FontFace> face;  // none only when not even the fallback font can be read
    bool synthBold = false;
    bool synthItalic = false;
    explicit operator bool() const { return face != nullptr; }
};

// Fonts by family name. Embedded fonts are registered from bytes under the family name their
// module gives them; device fonts come from the DeviceFonts table and are opened on first use.
// Family names compare without regard to letter case; a comma list is tried in order, and an
// unknown family falls back to the default device font.
class FontRegistry {
public:
    FontRegistry();
    // The registry every text field uses unless given another.
    static FontRegistry& shared();

    // Registers font bytes as `family` in the style the font file declares. Gives an empty
    // text on success, else the reason (the registry is left unchanged).
    std::string registerEmbedded(const std::string& family, std::vector<uint8_t> bytes);
    // Registers the installed files of a device family as the embedded font of that name: what
    // an application does for a family it ships with itself. Gives an empty text on success,
    // else the reason.
    std::string embedDevice(const std::string& family);
    // Adds or replaces a device family.
    void registerDevice(const std::string& family, const std::string& regular, const std::string& bold = "",
                        const std::string& italic = "", const std::string& boldItalic = "");

    bool isEmbedded(const std::string& family) const;
    std::vector<std::string> embeddedFamilies() const;

    // Embedded fonts are considered only when `useEmbedded` is true, device fonts always.
    FontChoice resolve(const std::string& families, bool bold, bool italic, bool useEmbedded = true);

private:
    struct Slot {
        std::string path;
        std::shared_ptr<FontFace> face;
        bool failed = false;
    };
    struct Family {
        std::string name;
        std::array<Slot, 4> styles;  // regular, bold, italic, bold italic
    };
    static int styleIndex(bool bold, bool italic) { return (bold ? 1 : 0) + (italic ? 2 : 0); }
    static std::string key(const std::string& family);
    FontChoice pick(Family& family, bool bold, bool italic);
    std::shared_ptr<FontFace> open(Slot& slot);
    void addDevice(const std::string& family, const std::array<std::string, 4>& paths);

    std::map<std::string, Family> embedded_;
    std::map<std::string, Family> device_;
    Family fallback_;
};

}  // namespace rt
