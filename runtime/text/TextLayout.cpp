#include "runtime/text/TextLayout.h"

#include <algorithm>
#include <deque>
#include <map>
#include <tuple>

namespace rt {

namespace {
struct Measured {
    const TextFormat* formatPtr = nullptr;  // resolved, shared by runs of equal formats
    const TextFormat& fmt() const { return *formatPtr; }
    FontChoice font;
    double advance = 0;
};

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

FontMetrics metricsOf(const Measured& m) {
    if (!m.font) return {*m.fmt().size * 0.8, *m.fmt().size * 0.2, 0};
    return m.font.face->metrics(*m.fmt().size);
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
    start = start == std::u32string::npos ? 0 : start + 1;
    auto keep = std::find_if(lines_.begin(), lines_.end(), [&](const LaidLine& l) { return l.begin >= start; });
    if (keep != lines_.end()) nextTop_ = keep->top;
    lines_.erase(keep, lines_.end());
    layOutFrom(text, fonts, useEmbedded, fieldWidth, wrap, start);
}

void TextLayout::layOutFrom(const StyledText& text, FontRegistry& fonts, bool useEmbedded, double fieldWidth,
                            bool wrap, size_t first) {
    FontCache cache(fonts, useEmbedded);
    const size_t n = text.size();
    // Measures of characters [first, n), at m[i - first].
    std::vector<Measured> measured(n - first);
    auto m = [&](size_t i) -> Measured& { return measured[i - first]; };
    std::deque<TextFormat> resolvedFormats;
    for (size_t i = first; i < n; ++i) {
        // Runs of characters share one resolved format and font.
        if (i > first && text.formats[i] == text.formats[i - 1]) {
            m(i).formatPtr = m(i - 1).formatPtr;
            m(i).font = m(i - 1).font;
        } else {
            resolvedFormats.push_back(text.formats[i].resolved());
            m(i).formatPtr = &resolvedFormats.back();
            m(i).font = cache.get(m(i).fmt());
        }
        char32_t cp = text.chars[i];
        if (cp == U'\n' || !m(i).font) continue;
        double size = *m(i).fmt().size;
        FontFace& face = *m(i).font.face;
        if (cp == U'\t') {
            m(i).advance = 4 * face.advance(U' ', size, m(i).font.synthBold);
        } else {
            m(i).advance = face.advance(cp, size, m(i).font.synthBold);
            if (i > first && text.chars[i - 1] != U'\n' && m(i - 1).font.face == m(i).font.face &&
                *m(i - 1).fmt().size == size)
                m(i - 1).advance += face.kerning(text.chars[i - 1], cp, size);
        }
    }
    const double avail = fieldWidth - 2 * kGutter;
    const TextFormat defaults = TextFormat::defaults();
    const Measured fallback{&defaults, cache.get(defaults), 0};
    // The line break before `first` gives an empty first paragraph its format.
    Measured before = fallback;
    if (first > 0) {
        resolvedFormats.push_back(text.formats[first - 1].resolved());
        before.formatPtr = &resolvedFormats.back();
        before.font = cache.get(before.fmt());
    }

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
        FontMetrics pm = metricsOf(e > b ? m(b) : para);
        line.ascent = pm.ascent;
        line.descent = pm.descent;
        line.glyphs.reserve(e - b);
        for (size_t i = b; i < e; ++i) {
            const Measured& mi = m(i);
            FontMetrics fm = metricsOf(mi);
            line.ascent = std::max(line.ascent, fm.ascent);
            line.descent = std::max(line.descent, fm.descent);
            LaidGlyph g;
            g.cp = text.chars[i];
            g.index = i;
            g.x = x;
            g.advance = mi.advance;
            g.size = *mi.fmt().size;
            g.color = *mi.fmt().color;
            g.underline = *mi.fmt().underline;
            g.font = mi.font;
            x += g.advance;
            if (g.cp != U' ' && g.cp != U'\t' && g.cp != 0xA0) line.width = x - kGutter;
            line.glyphs.push_back(std::move(g));
        }
        top += line.ascent + line.descent + line.leading;
        lines_.push_back(std::move(line));
        nextTop_ = top;
    };

    size_t pStart = first;
    while (true) {
        size_t pEnd = text.chars.find(U'\n', pStart);
        if (pEnd == std::u32string::npos) pEnd = n;
        const Measured& para = pStart < n && pStart < pEnd ? m(pStart)
                               : pStart > first            ? m(pStart - 1)
                                                           : before;
        size_t lineStart = pStart, lastBreak = pStart;
        double x = 0;
        for (size_t i = pStart; i < pEnd; ++i) {
            char32_t cp = text.chars[i];
            bool space = cp == U' ' || cp == U'\t';
            if (wrap && !space && i > lineStart && x + m(i).advance > avail) {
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
        pStart = pEnd + 1;
    }

    textWidth_ = 0;
    textHeight_ = 0;
    for (const auto& line : lines_) textWidth_ = std::max(textWidth_, line.width);
    if (n > 0) {
        for (size_t i = 0; i < lines_.size(); ++i) {
            const auto& line = lines_[i];
            textHeight_ += line.ascent + line.descent + (i + 1 < lines_.size() ? line.leading : 0);
        }
    }
    alignLines(fieldWidth, firstNew);
}

void TextLayout::alignLines(double fieldWidth, size_t firstLine) {
    for (size_t li = firstLine; li < lines_.size(); ++li) {
        LaidLine& line = lines_[li];
        // Undo the previous alignment, then apply the new one.
        double spread = 0;
        for (auto& g : line.glyphs) g.x -= line.offset;
        line.offset = 0;
        double space = std::max(0.0, fieldWidth - 2 * kGutter - line.width);
        if (line.align == TextAlign::Justify) {
            double pen = line.glyphs.empty() ? 0 : line.glyphs.front().x;
            size_t gaps = 0, lastInk = 0;
            for (size_t i = 0; i < line.glyphs.size(); ++i)
                if (line.glyphs[i].cp != U' ') lastInk = i;
            for (size_t i = 0; i < lastInk; ++i)
                if (line.glyphs[i].cp == U' ') ++gaps;
            if (!line.endsParagraph && gaps > 0) spread = space / gaps;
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
    for (size_t i = 0; i < lines_.size(); ++i)
        if (index <= lines_[i].end) return i;
    return lines_.empty() ? 0 : lines_.size() - 1;
}

double TextLayout::caretX(size_t index) const {
    if (lines_.empty()) return kGutter;
    const LaidLine& line = lines_[lineOf(index)];
    for (const auto& g : line.glyphs)
        if (g.index == index) return g.x;
    if (line.glyphs.empty()) return kGutter + line.offset;
    return line.glyphs.back().x + line.glyphs.back().advance;
}

size_t TextLayout::indexAt(double x, double y) const {
    if (lines_.empty()) return 0;
    size_t li = lines_.size() - 1;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (y < lines_[i].bottom() + lines_[i].leading) {
            li = i;
            break;
        }
    }
    const LaidLine& line = lines_[li];
    for (const auto& g : line.glyphs)
        if (x < g.x + g.advance / 2) return g.index;
    return line.end;
}

}  // namespace rt
