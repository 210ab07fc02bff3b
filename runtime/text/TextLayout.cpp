/*
 * Breaks formatted text into lines and places each glyph, one paragraph at a time. build() starts
 * from nothing, while relayoutFrom() drops the lines from the changed paragraph on; both then run
 * layOutFrom(), which measures, breaks and emits lines, extends the running sizes and aligns the
 * new lines. Glyphs refer to entries of styles_ by number, so kept lines stay valid while styles
 * are added. Lines stand in text order, which the searches by character index rely on.
 */
#include "runtime/text/TextLayout.h"

#include <algorithm>
#include <deque>
#include <map>
#include <tuple>

namespace rt {

namespace {
// The measure of one character. formatPtr points to data local to layOutFrom(), so a Measured must
// not outlive that call.
struct Measured {
    const TextFormat* formatPtr = nullptr;  // resolved, shared by a run of one format
    const TextFormat& fmt() const { return *formatPtr; }
    uint32_t style = 0;  // in the layout's styles
    double advance = 0;
};

// Remembers font lookups for one layout pass. Size is not in the key because the lookup doesn't
// take it; the format must be resolved, as its fields are read unchecked.
class FontCache {
public:
    FontCache(FontRegistry& fonts, bool useEmbedded) : fonts_(fonts), useEmbedded_(useEmbedded) {}
    FontChoice get(const TextFormat& f) {
        auto key = std::make_tuple(*f.font, *f.bold, *f.italic);
        auto it = cache_.find(key);
        if (it != cache_.end()) return it->second;
        FontChoice c = fonts_.resolve(*f.font, *f.bold, *f.italic, useEmbedded_);
        cache_.emplace(key, c);
        return c;
    }

private:
    FontRegistry& fonts_;
    bool useEmbedded_;
    std::map<std::tuple<std::string, bool, bool>, FontChoice> cache_;
};

FontMetrics metricsOf(const FontChoice& font, double size) {
    // Without a font, lines still get a height: size 10 gives 8 above the baseline and 2 below.
    if (!font) return {size * 0.8, size * 0.2, 0};
    return font.face->metrics(size);
}
}  // namespace

TextLayout TextLayout::build(const StyledText& text, FontRegistry& fonts, bool useEmbedded, double fieldWidth,
                             bool wrap) {
    TextLayout out;
    out.layOutFrom(text, fonts, useEmbedded, fieldWidth, wrap, 0);
    return out;
}

void TextLayout::relayoutFrom(const StyledText& text, FontRegistry& fonts, bool useEmbedded, double fieldWidth,
                              bool wrap, size_t from) {
    from = std::min(from, text.size());
    // The paragraph holding `from` is laid out whole again: its line breaks, kerning and
    // alignment may all change. A change to the line break that ends it is included, since an
    // empty paragraph after it takes that break's format.
    size_t start = from == 0 ? std::u32string::npos : text.chars.rfind(U'\n', from - 1);
    // For "ab\ncd", from = 4 finds the break at 2 and starts at 3. From = 2, the break itself,
    // finds none before it and starts at 0.
    start = start == std::u32string::npos ? 0 : start + 1;
    auto keep = std::lower_bound(lines_.begin(), lines_.end(), start,
                                 [](const LaidLine& l, size_t at) { return l.begin < at; });
    // The new lines begin where the first dropped one stood.
    if (keep != lines_.end()) nextTop_ = keep->top;
    lines_.erase(keep, lines_.end());
    // These running sizes have one entry per line and must shrink along with lines_.
    widthUpTo_.resize(lines_.size());
    heightUpTo_.resize(lines_.size());
    layOutFrom(text, fonts, useEmbedded, fieldWidth, wrap, start);
}

// first must be the start of a paragraph, and lines_ must hold exactly the lines before it, laid
// out for the same width and wrapping.
void TextLayout::layOutFrom(const StyledText& text, FontRegistry& fonts, bool useEmbedded, double fieldWidth,
                            bool wrap, size_t first) {
    FontCache cache(fonts, useEmbedded);
    const size_t n = text.size();
    auto fontOf = [&](const Measured& mi) -> const FontChoice& { return styles_[mi.style].font; };
    // A deque because adding to its end leaves earlier elements in place; formatPtr would dangle
    // if they moved.
    std::deque<TextFormat> resolvedFormats;  // one for each run met
    auto resolve = [&](const TextFormat& f, Measured& into) {
        resolvedFormats.push_back(f.resolved());
        into.formatPtr = &resolvedFormats.back();
        into.style = styleFor(cache.get(into.fmt()), *into.fmt().size, *into.fmt().underline);
    };
    // Measures of one paragraph at a time, so laying out a long text needs them for one
    // paragraph only: characters [from, from + measured.size()) at m[i - from].
    std::vector<Measured> measured;
    size_t from = first;
    auto m = [&](size_t i) -> Measured& { return measured[i - from]; };
    const auto& runs = text.formats.runs();
    // first equals n for an empty text or just after a final line break, where there is no run to
    // look up.
    size_t run = first < n ? text.formats.runAt(first) : runs.size();
    Measured runMeasure;  // the format and style of `run`, once resolved
    size_t resolvedRun = SIZE_MAX;
    // Calls must go forward through the text, since run only ever advances.
    auto measure = [&](size_t begin, size_t end) {
        from = begin;
        measured.assign(end - begin, Measured{});
        for (size_t i = begin; i < end; ++i) {
            // The characters of a run share one resolved format and style.
            while (i >= runs[run].end) ++run;
            if (run != resolvedRun) {
                resolve(runs[run].format, runMeasure);
                resolvedRun = run;
            }
            m(i) = runMeasure;
            char32_t cp = text.chars[i];
            const FontChoice& font = fontOf(m(i));
            // Line breaks and characters without a font keep an advance of 0.
            if (cp == U'\n' || !font) continue;
            double size = *m(i).fmt().size;
            FontFace& face = *font.face;
            if (cp == U'\t') {
                // A tab is always four spaces wide, wherever it starts.
                m(i).advance = 4 * face.advance(U' ', size, font.synthBold);
            } else {
                m(i).advance = face.advance(cp, size, font.synthBold);
                // Kerning belongs to a pair, so it goes onto the advance of the first glyph, and
                // only when both share face and size. A change of colour alone doesn't prevent it.
                if (i > begin && text.chars[i - 1] != U'\n' && fontOf(m(i - 1)).face == font.face &&
                    *m(i - 1).fmt().size == size)
                    m(i - 1).advance += face.kerning(text.chars[i - 1], cp, size);
            }
        }
        // Glyphs keep their advance in single precision; lines are measured with the same values.
        for (Measured& mi : measured) mi.advance = static_cast<float>(mi.advance);
    };
    const double avail = fieldWidth - 2 * kGutter;
    const TextFormat defaults = TextFormat::defaults();
    // The line break before a paragraph gives it its format when it is empty; the first one of
    // the text takes the built-in format.
    Measured before{&defaults, 0, 0};
    // Takes the format from the break before the paragraph, so a partial layout gives an empty
    // first paragraph the same format as a full one.
    if (first > 0) resolve(text.formats[first - 1], before);
    else before.style = styleFor(cache.get(defaults), *defaults.size, *defaults.underline);

    const size_t firstNew = lines_.size();
    double top = lines_.empty() ? kGutter : nextTop_;
    auto emit = [&](size_t b, size_t e, const Measured& para, bool endsParagraph) {
        LaidLine line;
        line.endsParagraph = endsParagraph;
        line.begin = b;
        line.end = e;
        line.top = top;
        line.align = *para.fmt().align;
        line.leading = *para.fmt().leading;
        double x = kGutter;
        // An empty line has no character to measure, so it takes its height from the paragraph's
        // format.
        const Measured& lead = e > b ? m(b) : para;
        FontMetrics pm = metricsOf(fontOf(lead), *lead.fmt().size);
        line.ascent = pm.ascent;
        line.descent = pm.descent;
        line.glyphs.reserve(e - b);
        for (size_t i = b; i < e; ++i) {
            const Measured& mi = m(i);
            FontMetrics fm = metricsOf(fontOf(mi), *mi.fmt().size);
            line.ascent = std::max(line.ascent, fm.ascent);
            line.descent = std::max(line.descent, fm.descent);
            LaidGlyph g;
            g.cp = text.chars[i];
            g.color = *mi.fmt().color;
            g.x = x;
            g.advance = static_cast<float>(mi.advance);
            g.style = mi.style;
            x += g.advance;
            // Trailing blanks don't count, so a centred "ab  " stands where "ab" would.
            if (g.cp != U' ' && g.cp != U'\t' && g.cp != 0xA0) line.width = x - kGutter;
            line.glyphs.push_back(g);
        }
        top += line.ascent + line.descent + line.leading;
        lines_.push_back(std::move(line));
        nextTop_ = top;
    };

    // Runs at least once, so an empty text yields one empty line, and a text ending in '\n' yields
    // an empty line after it.
    size_t pStart = first;
    while (true) {
        size_t pEnd = text.chars.find(U'\n', pStart);
        if (pEnd == std::u32string::npos) pEnd = n;
        // The paragraph and the line break that ends it.
        measure(pStart, std::min(pEnd + 1, n));
        const Measured para = pStart < pEnd ? m(pStart) : before;
        size_t lineStart = pStart, lastBreak = pStart;
        double x = 0;
        for (size_t i = pStart; i < pEnd; ++i) {
            char32_t cp = text.chars[i];
            bool space = cp == U' ' || cp == U'\t';
            // Blanks never start a new line but hang past the edge. Requiring i > lineStart puts
            // at least one character on each line, however narrow the box.
            if (wrap && !space && i > lineStart && x + m(i).advance > avail) {
                // Cuts after the last blank, or inside the word if there is none. With 50
                // available and 10 per character, "abc defg" overflows at 'e', is cut at index 4,
                // and carries the 10 of 'd' over to the next line.
                size_t cut = lastBreak > lineStart ? lastBreak : i;
                emit(lineStart, cut, para, false);
                lineStart = cut;
                lastBreak = cut;
                x = 0;
                for (size_t k = cut; k < i; ++k) x += m(k).advance;
            }
            x += m(i).advance;
            if (space) lastBreak = i + 1;
        }
        emit(lineStart, pEnd, para, true);
        if (pEnd >= n) break;
        // Copied now, because the next measure() overwrites the paragraph's measures.
        before = m(pEnd);
        pStart = pEnd + 1;
    }

    // The sizes of the kept lines are kept with them, so a line added costs only itself.
    for (size_t i = firstNew; i < lines_.size(); ++i) {
        const auto& line = lines_[i];
        // Each entry holds the widest line so far, and the one below the total height so far, so
        // dropping lines from the end needs no new pass over the rest.
        widthUpTo_.push_back(std::max(i > 0 ? widthUpTo_[i - 1] : 0.0, line.width));
        heightUpTo_.push_back((i > 0 ? heightUpTo_[i - 1] : 0.0) + (line.ascent + line.descent + line.leading));
    }
    textWidth_ = widthUpTo_.empty() ? 0 : widthUpTo_.back();
    textHeight_ = 0;
    if (n > 0 && !lines_.empty()) {
        const auto& last = lines_.back();
        textHeight_ = (lines_.size() > 1 ? heightUpTo_[lines_.size() - 2] : 0.0) + (last.ascent + last.descent);
    }
    alignLines(fieldWidth, firstNew);
}

// Equal styles share one number, and new ones go at the end, so numbers held by existing glyphs
// don't change.
uint32_t TextLayout::styleFor(const FontChoice& font, double size, bool underline) {
    auto key = std::make_tuple(font.face.get(), font.synthBold, font.synthItalic, size, underline);
    auto it = styleIndex_.find(key);
    if (it != styleIndex_.end()) return it->second;
    const auto index = static_cast<uint32_t>(styles_.size());
    styles_.push_back({font, size, underline});
    styleIndex_.emplace(key, index);
    return index;
}

void TextLayout::alignLines(double fieldWidth, size_t firstLine) {
    for (size_t li = firstLine; li < lines_.size(); ++li) {
        LaidLine& line = lines_[li];
        // Undo the previous alignment, then apply the new one.
        double spread = 0;
        // Without this, aligning the same line twice would add the offsets together.
        for (auto& g : line.glyphs) g.x -= line.offset;
        line.offset = 0;
        // A line wider than the box gets no space, so it starts at the left gutter under every
        // alignment.
        double space = std::max(0.0, fieldWidth - 2 * kGutter - line.width);
        if (line.align == TextAlign::Justify) {
            double pen = line.glyphs.empty() ? 0 : line.glyphs.front().x;
            // Blanks after the last visible character are neither counted nor stretched, so that
            // character reaches the right edge.
            size_t gaps = 0, lastInk = 0;
            for (size_t i = 0; i < line.glyphs.size(); ++i)
                if (line.glyphs[i].cp != U' ') lastInk = i;
            for (size_t i = 0; i < lastInk; ++i)
                if (line.glyphs[i].cp == U' ') ++gaps;
            // The last line of a paragraph keeps its natural spacing. Otherwise 30 spare pixels
            // over two gaps add 15 to each.
            if (!line.endsParagraph && gaps > 0) spread = space / gaps;
            // Positions are rebuilt from the advances, which also removes an earlier spread; the
            // offset therefore stays 0.
            for (size_t i = 0; i < line.glyphs.size(); ++i) {
                line.glyphs[i].x = pen;
                pen += line.glyphs[i].advance + (line.glyphs[i].cp == U' ' && i < lastInk ? spread : 0);
            }
            continue;
        }
        double offset = line.align == TextAlign::Center ? space / 2 : line.align == TextAlign::Right ? space : 0;
        for (auto& g : line.glyphs) g.x += offset;
        line.offset = offset;
    }
}

size_t TextLayout::lineOf(size_t index) const {
    // At a wrap, one index is both the end of a line and the start of the next, and the upper line
    // wins: with [0, 4) and [4, 8), index 4 is on the first. An index past the text gives the last
    // line.
    auto it = std::lower_bound(lines_.begin(), lines_.end(), index,
                               [](const LaidLine& l, size_t at) { return l.end < at; });
    if (it != lines_.end()) return static_cast<size_t>(it - lines_.begin());
    return lines_.empty() ? 0 : lines_.size() - 1;
}

double TextLayout::caretX(size_t index) const {
    if (lines_.empty()) return kGutter;
    const LaidLine& line = lines_[lineOf(index)];
    if (index >= line.begin && index - line.begin < line.glyphs.size()) return line.glyphs[index - line.begin].x;
    // On an empty line the stored offset puts the caret where aligned text would begin.
    if (line.glyphs.empty()) return kGutter + line.offset;
    return line.glyphs.back().x + line.glyphs.back().advance;
}

size_t TextLayout::indexAt(double x, double y) const {
    if (lines_.empty()) return 0;
    size_t li = lines_.size() - 1;
    for (size_t i = 0; i < lines_.size(); ++i) {
        // The leading below a line belongs to it, and a point below all lines takes the last one.
        if (y < lines_[i].bottom() + lines_[i].leading) {
            li = i;
            break;
        }
    }
    const LaidLine& line = lines_[li];
    // The middle of a glyph decides: for one at x 10 with advance 8, x 13 gives the index before
    // it and x 15 the one after.
    for (size_t k = 0; k < line.glyphs.size(); ++k)
        if (x < line.glyphs[k].x + line.glyphs[k].advance / 2) return line.begin + k;
    return line.end;
}

}  // namespace rt
