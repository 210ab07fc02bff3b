/*
 * Opens scalable fonts through FreeType and turns code points into advances, kerning, line metrics
 * and coverage images. Advances and images go through entry(), which answers from the cache or
 * else sets the size, loads the glyph, synthesises styles and renders. A FreeType face has one
 * current size and one glyph slot, so measuring sets the size first and results are copied out of
 * the slot before the next load.
 */
#include "runtime/text/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_OUTLINE_H

#include <cmath>

namespace rt {

namespace {
FT_Library library() {
    // One library serves every face and is not shut down here. A failed start is remembered as
    // null, and both open functions then report an error.
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) l = nullptr;
        return l;
    }();
    return lib;
}

// Sizes are kept in 1/64 pixel, FreeType's own unit, and held to 1..kMaxPixelSize so that no
// markup can ask for glyph images of unbounded size.
constexpr double kMaxPixelSize = 2048;
// 12.5 gives 800 units, 0.3 is raised to 1 and gives 64, and 5000 is held to 2048 and gives
// 131072.
long toUnits(double size) {
    if (!(size >= 1)) size = 1;  // also NaN
    return std::lround(std::min(size, kMaxPixelSize) * 64.0);
}
}  // namespace

struct FontFace::Impl {
    FT_Face face = nullptr;
    std::vector<uint8_t> bytes;  // memory faces read from here for their whole life
    long currentSize = 0;
    // The body runs before the members are destroyed, so FreeType lets go of the face while its
    // bytes still exist.
    ~Impl() {
        if (face) FT_Done_Face(face);
    }
};

FontFace::FontFace(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
    FT_Face f = impl_->face;
    family_ = f->family_name ? f->family_name : "";
    bold_ = (f->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    italic_ = (f->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
}

FontFace::~FontFace() = default;

std::shared_ptr<FontFace> FontFace::fromFile(const std::string& path, std::string* error) {
    auto impl = std::make_unique<Impl>();
    if (!library() || FT_New_Face(library(), path.c_str(), 0, &impl->face) != 0) {
        if (error) *error = "cannot open font file " + path;
        return nullptr;
    }
    if (!FT_IS_SCALABLE(impl->face)) {
        if (error) *error = "font file " + path + " has no scalable outlines";
        return nullptr;
    }
    return std::shared_ptr<FontFace>(new FontFace(std::move(impl)));
}

std::shared_ptr<FontFace> FontFace::fromBytes(std::vector<uint8_t> bytes, std::string* error) {
    auto impl = std::make_unique<Impl>();
    // Moved in before opening, because FreeType reads this buffer without copying it; handing on
    // the Impl pointer later leaves it in place.
    impl->bytes = std::move(bytes);
    if (!library() || impl->bytes.empty() ||
        FT_New_Memory_Face(library(), impl->bytes.data(), static_cast<FT_Long>(impl->bytes.size()), 0,
                           &impl->face) != 0) {
        if (error) *error = "the bytes are not a font (" + std::to_string(impl->bytes.size()) + " bytes)";
        return nullptr;
    }
    if (!FT_IS_SCALABLE(impl->face)) {
        if (error) *error = "the font has no scalable outlines";
        return nullptr;
    }
    return std::shared_ptr<FontFace>(new FontFace(std::move(impl)));
}

bool FontFace::setSize(double size) {
    long units = toUnits(size);
    if (impl_->currentSize == units) return true;
    // At 72 dpi one point is one pixel, and width 0 means the same as the height.
    if (FT_Set_Char_Size(impl_->face, 0, units, 72, 72) != 0) return false;
    impl_->currentSize = units;
    return true;
}

FontMetrics FontFace::metrics(double size) {
    FontMetrics m;
    if (!setSize(size)) return m;
    // Scale the design metrics ourselves: the hinted size metrics are rounded up to whole pixels.
    FT_Face f = impl_->face;
    double scale = toUnits(size) / 64.0 / f->units_per_EM;
    double asc = f->ascender, desc = -f->descender;
    // A font that declares no usable height or ascent is measured by its bounding box. With 2048
    // units per em at size 16, an ascender of 1536 gives 12 pixels.
    if (f->height <= 0 || asc <= 0) {
        asc = f->bbox.yMax;
        desc = -f->bbox.yMin;
    }
    m.ascent = asc * scale;
    m.descent = desc * scale;
    m.lineGap = std::max(0.0, (f->height - asc - desc) * scale);
    return m;
}

bool FontFace::hasGlyph(char32_t cp) const { return FT_Get_Char_Index(impl_->face, cp) != 0; }

FontFace::Cached& FontFace::entry(char32_t cp, double size, bool synthBold, bool synthItalic, bool wantImage) {
    uint64_t key = (static_cast<uint64_t>(toUnits(size)) << 24) ^ (static_cast<uint64_t>(cp) << 2) ^
                   (synthBold ? 1u : 0u) ^ (synthItalic ? 2u : 0u);
    // cp occupies bits 2..23 (code points fit in 21 bits); the size lives above.
    auto it = cache_.find(key);
    // An entry made for its advance alone is loaded again when an image is wanted and filled in
    // place, so it does not trigger the clearing below.
    if (it != cache_.end() && (!wantImage || it->second.hasImage)) return it->second;
    if (it == cache_.end() && cache_.size() >= kMaxCachedGlyphs) cache_.clear();
    Cached& c = cache_[key];
    if (!setSize(size)) return c;
    FT_Face f = impl_->face;
    FT_UInt index = FT_Get_Char_Index(f, cp);
    if (FT_Load_Glyph(f, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) return c;
    // Layout uses the unhinted advance so that positions scale exactly with the size; emboldening
    // widens a glyph by a 24th of the size.
    c.advance = f->glyph->linearHoriAdvance / 65536.0 + (synthBold ? toUnits(size) / 64.0 / 24.0 : 0.0);
    // Both calls change the outline, so they come before rendering. They leave linearHoriAdvance
    // alone, which is why the bold widening was added by hand: 1 pixel at size 24.
    if (synthItalic) FT_GlyphSlot_Oblique(f->glyph);
    if (synthBold) FT_GlyphSlot_Embolden(f->glyph);
    if (wantImage) {
        // Set before rendering, so a glyph that fails to render is cached as an empty image and
        // not tried again.
        c.hasImage = true;
        if (FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL) == 0) {
            const FT_Bitmap& bm = f->glyph->bitmap;
            c.image.width = static_cast<int>(bm.width);
            c.image.height = static_cast<int>(bm.rows);
            c.image.left = f->glyph->bitmap_left;
            c.image.top = f->glyph->bitmap_top;
            c.image.coverage.resize(static_cast<size_t>(bm.width) * bm.rows);
            for (unsigned row = 0; row < bm.rows; ++row) {
                // Rows in FreeType's bitmap lie pitch bytes apart, which can exceed the width; the
                // copy packs them tightly.
                const unsigned char* src = bm.buffer + static_cast<long>(row) * bm.pitch;
                std::copy(src, src + bm.width, c.image.coverage.begin() + static_cast<long>(row) * bm.width);
            }
        }
    }
    return c;
}

double FontFace::advance(char32_t cp, double size, bool synthBold) {
    return entry(cp, size, synthBold, false, false).advance;
}

double FontFace::kerning(char32_t left, char32_t right, double size) {
    FT_Face f = impl_->face;
    if (!FT_HAS_KERNING(f) || !setSize(size)) return 0;
    FT_Vector k{};
    if (FT_Get_Kerning(f, FT_Get_Char_Index(f, left), FT_Get_Char_Index(f, right), FT_KERNING_UNFITTED, &k) != 0)
        return 0;
    // Unfitted kerning is scaled but not rounded to whole pixels: -96 units give -1.5.
    return k.x / 64.0;
}

const GlyphImage& FontFace::glyph(char32_t cp, double size, bool synthBold, bool synthItalic) {
    return entry(cp, size, synthBold, synthItalic, true).image;
}

}  // namespace rt
