/*
 * Maps family names to font files or bytes and picks a face for a requested style. Lookups in both
 * maps use the form key() gives a name. resolve() walks the comma list and asks pick() for the
 * best style of each match, and pick() has open() load files when first needed. Opened faces and
 * failures stay in the family's slots, so later requests reuse them.
 */
#include "runtime/text/FontRegistry.h"

#include <algorithm>
#include <cctype>

#include "runtime/core/Trace.h"
#include "runtime/text/DeviceFonts.h"

namespace rt {

namespace {
std::string trimmed(const std::string& s) {
    // Quotes and white space go in any mix from both ends, so a quoted "Arial" with spaces around
    // it leaves Arial, and a string of nothing else becomes empty.
    size_t b = 0, e = s.size();
    while (b < e && (std::isspace(static_cast<unsigned char>(s[b])) || s[b] == '"' || s[b] == '\'')) ++b;
    while (e > b && (std::isspace(static_cast<unsigned char>(s[e - 1])) || s[e - 1] == '"' || s[e - 1] == '\'')) --e;
    return s.substr(b, e - b);
}
}  // namespace

FontRegistry::FontRegistry() {
    for (const auto& f : DeviceFonts::table()) addDevice(f.family, {f.regular, f.bold, f.italic, f.boldItalic});
    const auto& fb = DeviceFonts::fallback();
    fallback_.name = fb.family;
    std::array<std::string, 4> paths{fb.regular, fb.bold, fb.italic, fb.boldItalic};
    for (int i = 0; i < 4; ++i) fallback_.styles[i].path = paths[i];
}

FontRegistry& FontRegistry::shared() {
    static FontRegistry registry;
    return registry;
}

std::string FontRegistry::key(const std::string& family) {
    std::string k = trimmed(family);
    std::transform(k.begin(), k.end(), k.begin(), [](unsigned char c) { return std::tolower(c); });
    return k;
}

void FontRegistry::addDevice(const std::string& family, const std::array<std::string, 4>& paths) {
    Family f;
    f.name = family;
    for (int i = 0; i < 4; ++i) f.styles[i].path = paths[i];
    // Storing a fresh Family drops the old one's opened faces and failure marks; a FontChoice
    // still holding a face keeps it alive.
    device_[key(family)] = std::move(f);
}

void FontRegistry::registerDevice(const std::string& family, const std::string& regular, const std::string& bold,
                                  const std::string& italic, const std::string& boldItalic) {
    addDevice(family, {regular, bold, italic, boldItalic});
}

std::string FontRegistry::registerEmbedded(const std::string& family, std::vector<uint8_t> bytes) {
    if (key(family).empty()) return "a font needs a family name";
    std::string error;
    auto face = FontFace::fromBytes(std::move(bytes), &error);
    if (!face) return "font \"" + family + "\" not registered: " + error;
    // Reached only with a readable font, so a failure creates no empty family. Further calls under
    // one name fill other styles or replace the same one.
    Family& f = embedded_[key(family)];
    f.name = family;
    Slot& slot = f.styles[styleIndex(face->isBold(), face->isItalic())];
    slot.face = std::move(face);
    slot.failed = false;
    return {};
}

std::string FontRegistry::embedDevice(const std::string& family) {
    auto it = device_.find(key(family));
    if (it == device_.end()) return "no device font \"" + family + "\" to embed";
    // The test runs on a copy, so neither map changes when no file opens; success replaces the
    // whole embedded family.
    Family copy = it->second;
    if (!pick(copy, false, false)) return "the files of the device font \"" + family + "\" cannot be read";
    embedded_[key(family)] = std::move(copy);
    return {};
}

bool FontRegistry::isEmbedded(const std::string& family) const { return embedded_.count(key(family)) != 0; }

std::vector<std::string> FontRegistry::embeddedFamilies() const {
    std::vector<std::string> out;
    for (const auto& [k, f] : embedded_) out.push_back(f.name);
    return out;
}

std::shared_ptr<FontFace> FontRegistry::open(Slot& slot) {
    if (slot.face || slot.failed || slot.path.empty()) return slot.face;
    std::string error;
    slot.face = FontFace::fromFile(slot.path, &error);
    if (!slot.face) {
        // Remembered so that an unreadable file is tried and traced once for this slot, not for
        // each run of text.
        slot.failed = true;
        Trace::debug("Font not available: " + error);
    }
    return slot.face;
}

FontChoice FontRegistry::pick(Family& family, bool bold, bool italic) {
    // The exact style first, then the nearest one with the missing part synthesised.
    const int wanted = styleIndex(bold, italic);
    // Indexes are 0 regular, 1 bold, 2 italic, 3 bold italic. Wanting 3 without a file for it
    // takes 1 and synthesises the italic; wanting 0 with only 1 present skips it here and takes it
    // in the last loop.
    const int order[4][4] = {{0, 1, 2, 3}, {1, 0, 3, 2}, {2, 0, 3, 1}, {3, 1, 2, 0}};
    for (int idx : order[wanted]) {
        auto face = open(family.styles[idx]);
        if (!face) continue;
        bool hasBold = idx & 1, hasItalic = idx & 2;
        if ((hasBold && !bold) || (hasItalic && !italic)) continue;  // never thinner or more upright by accident
        return {face, bold && !hasBold, italic && !hasItalic};
    }
    // Only a styled face exists: use it as it is.
    for (int idx = 0; idx < 4; ++idx)
        if (auto face = open(family.styles[idx])) return {face, false, false};
    return {};
}

FontChoice FontRegistry::resolve(const std::string& families, bool bold, bool italic, bool useEmbedded) {
    size_t start = 0;
    while (start <= families.size()) {
        size_t comma = families.find(',', start);
        std::string name = key(families.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (!name.empty()) {
            if (useEmbedded) {
                // Embedded comes before device for the same name, but a device match for an
                // earlier name beats an embedded one for a later name.
                auto it = embedded_.find(name);
                if (it != embedded_.end())
                    if (auto c = pick(it->second, bold, italic)) return c;
            }
            auto it = device_.find(name);
            if (it != device_.end())
                if (auto c = pick(it->second, bold, italic)) return c;
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // Reached when no listed name gives a readable face, an empty list included.
    return pick(fallback_, bold, italic);
}

}  // namespace rt
