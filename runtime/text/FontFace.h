#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace rt {

// An anti-aliased glyph: 8-bit coverage with its offset from the pen position on the baseline
// (left to the right, top above the baseline, in whole pixels).
struct GlyphImage {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    std::vector<uint8_t> coverage;  // width * height, row by row
};

struct FontMetrics {
    double ascent = 0;   // above the baseline, positive
    double descent = 0;  // below the baseline, positive
    double lineGap = 0;
};

// One font file opened with FreeType. Glyph images and advances are cached per pixel size; the
// cache is emptied when it reaches kMaxCachedGlyphs, so text drawn at ever-changing scales (a
// tween, a press animation) cannot grow it without end. A glyph image stays valid until the next
// call on the face.
// Bold and italic can be synthesised for families that lack those files.
class FontFace {
public:
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // None (with the reason in `error`) when the file or bytes are not a font FreeType reads.
    static std::shared_ptr<FontFace> fromFile(const std::string& path, std::string* error = nullptr);
    static std::shared_ptr<FontFace> fromBytes(std::vector<uint8_t> bytes, std::string* error = nullptr);

    const std::string& familyName() const { return family_; }
    bool isBold() const { return bold_; }
    bool isItalic() const { return italic_; }

    FontMetrics metrics(double size);
    double advance(char32_t cp, double size, bool synthBold = false);
    double kerning(char32_t left, char32_t right, double size);
    bool hasGlyph(char32_t cp) const;
    const GlyphImage& glyph(char32_t cp, double size, bool synthBold = false, bool synthItalic = false);

    static constexpr size_t kMaxCachedGlyphs = 4096;
    size_t cachedGlyphs() const { return cache_.size(); }

private:
    struct Impl;
    explicit FontFace(std::unique_ptr<Impl> impl);
    bool setSize(double size);
    std::unique_ptr<Impl> impl_;
    std::string family_;
    bool bold_ = false;
    bool italic_ = false;
    struct Cached {
        double advance = 0;
        bool hasImage = false;
        GlyphImage image;
    };
    std::unordered_map<uint64_t, Cached> cache_;
    Cached& entry(char32_t cp, double size, bool synthBold, bool synthItalic, bool wantImage);
};

}  // namespace rt
