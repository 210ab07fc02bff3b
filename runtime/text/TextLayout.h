#pragma once
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "runtime/text/FontRegistry.h"
#include "runtime/text/StyledText.h"

namespace rt {

// What glyphs are drawn with, apart from their colour: one entry is shared by every glyph of
// the same font, size and underline, so a glyph holds only its index.
struct GlyphStyle {
    FontChoice font;
    double size = 12;
    bool underline = false;
};

// One placed character; it is character begin + k of its line, k its place in the line's glyphs.
// x is the pen position in field coordinates; the baseline is its line's.
struct LaidGlyph {
    char32_t cp = 0;
    uint32_t color = 0;
    double x = 0;
    float advance = 0;
    uint32_t style = 0;  // in the layout's styles()
};

struct LaidLine {
    size_t begin = 0, end = 0;  // characters [begin, end), the line break not included
    double top = 0;             // field coordinates
    double ascent = 0, descent = 0, leading = 0;
    double width = 0;           // without trailing spaces
    double offset = 0;          // alignment shift already added to the glyphs' x
    TextAlign align = TextAlign::Left;
    bool endsParagraph = true;  // false for a line ended by word wrap
    std::vector<LaidGlyph> glyphs;
    double baseline() const { return top + ascent; }
    double bottom() const { return top + ascent + descent; }
};

// Lines and glyph positions of a styled text by real font metrics. Text starts inside a gutter
// of kGutter pixels on every side, as text fields draw it; a wrap width is the field width.
class TextLayout {
public:
    static constexpr double kGutter = 2;

    // fieldWidth is used for word wrap (when wrap is true) and alignment.
    static TextLayout build(const StyledText& text, FontRegistry& fonts, bool useEmbedded, double fieldWidth,
                            bool wrap);

    // Lays the text out again from character `from` on, where everything before `from` is
    // unchanged since this layout was made: the lines of the paragraphs that end before it are
    // kept, the rest are made anew. Appending to a long text costs only the new part.
    void relayoutFrom(const StyledText& text, FontRegistry& fonts, bool useEmbedded, double fieldWidth, bool wrap,
                      size_t from);

    // Moves each line for its alignment inside a field of the given width. Justified lines
    // spread the space left over their spaces, except the last line of a paragraph.
    void align(double fieldWidth) { alignLines(fieldWidth, 0); }

    const std::vector<LaidLine>& lines() const { return lines_; }
    const std::vector<GlyphStyle>& styles() const { return styles_; }
    const GlyphStyle& styleOf(const LaidGlyph& g) const { return styles_[g.style]; }
    // Size of the laid-out text without the gutter.
    double textWidth() const { return textWidth_; }
    double textHeight() const { return textHeight_; }
    // The line holding character `index` (the last line for the end of the text).
    size_t lineOf(size_t index) const;
    // The pen x in front of character `index` (after the last character for the end).
    double caretX(size_t index) const;
    // The character nearest to a point in field coordinates.
    size_t indexAt(double x, double y) const;

private:
    // Lays out the paragraphs from `paragraphStart` on after the lines already held.
    void layOutFrom(const StyledText& text, FontRegistry& fonts, bool useEmbedded, double fieldWidth, bool wrap,
                    size_t paragraphStart);
    void alignLines(double fieldWidth, size_t firstLine);
    // The index of the style with these fields, added when new.
    uint32_t styleFor(const FontChoice& font, double size, bool underline);

    std::vector<LaidLine> lines_;
    // For each line: the widest line and the height of the lines up to it (its leading included).
    std::vector<double> widthUpTo_, heightUpTo_;
    std::vector<GlyphStyle> styles_;
    std::map<std::tuple<const FontFace*, bool, bool, double, bool>, uint32_t> styleIndex_;
    double textWidth_ = 0;
    double textHeight_ = 0;
    double nextTop_ = kGutter;  // where a line after the last one would start
};

}  // namespace rt
