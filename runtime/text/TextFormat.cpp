/*
 * Combines formats whose fields may be unset: merge() lays one over another, intersect() keeps
 * what two agree on, and resolved() fills the gaps from defaults() so that layout can read the
 * fields without checks. Two helpers convert alignments from and to words.
 */
#include "runtime/text/TextFormat.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace rt {

namespace {
// An unset source field changes nothing, so merging cannot clear a field.
template <class T>
void take(std::optional<T>& to, const std::optional<T>& from) {
    if (from) to = from;
}
template <class T>
void keepIfEqual(std::optional<T>& mine, const std::optional<T>& theirs) {
    // A set field and an unset one differ, so the result is unset, and it stays so through further
    // intersections.
    if (mine != theirs) mine.reset();
}
}  // namespace

// The fields are listed by hand; a new one must be added here, in intersect() and in defaults().
TextFormat& TextFormat::merge(const TextFormat& o) {
    take(font, o.font);
    take(size, o.size);
    take(color, o.color);
    take(bold, o.bold);
    take(italic, o.italic);
    take(underline, o.underline);
    take(url, o.url);
    take(align, o.align);
    take(leading, o.leading);
    return *this;
}

TextFormat& TextFormat::intersect(const TextFormat& o) {
    keepIfEqual(font, o.font);
    keepIfEqual(size, o.size);
    keepIfEqual(color, o.color);
    keepIfEqual(bold, o.bold);
    keepIfEqual(italic, o.italic);
    keepIfEqual(underline, o.underline);
    keepIfEqual(url, o.url);
    keepIfEqual(align, o.align);
    keepIfEqual(leading, o.leading);
    return *this;
}

// Must set every field, since resolved() and the layout dereference them unchecked.
TextFormat TextFormat::defaults() {
    TextFormat f;
    f.font = "Timeless";
    f.size = 12;
    f.color = 0x000000;
    f.bold = false;
    f.italic = false;
    f.underline = false;
    f.url = "";
    f.align = TextAlign::Left;
    f.leading = 0;
    return f;
}

TextFormat TextFormat::resolved() const {
    TextFormat f = defaults().merge(*this);
    // Sizes that are not numbers fall back to the default; others are held to what can be drawn.
    f.size = std::isfinite(*f.size) ? std::clamp(*f.size, 1.0, 2048.0) : *defaults().size;
    // Negative leading is kept; it draws lines closer together.
    if (!std::isfinite(*f.leading)) f.leading = 0.0;
    return f;
}

std::optional<TextAlign> parseTextAlign(const std::string& word) {
    std::string w = word;
    // The unsigned char parameter matters, as std::tolower() is undefined for negative values
    // other than EOF.
    std::transform(w.begin(), w.end(), w.begin(), [](unsigned char c) { return std::tolower(c); });
    if (w == "left") return TextAlign::Left;
    if (w == "center" || w == "centre") return TextAlign::Center;
    if (w == "right") return TextAlign::Right;
    if (w == "justify") return TextAlign::Justify;
    return std::nullopt;
}

// Left is returned after the switch, so every path gives a word.
const char* textAlignName(TextAlign a) {
    switch (a) {
        case TextAlign::Center: return "center";
        case TextAlign::Right: return "right";
        case TextAlign::Justify: return "justify";
        case TextAlign::Left: break;
    }
    return "left";
}

}  // namespace rt
