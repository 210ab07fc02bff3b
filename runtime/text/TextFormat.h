#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace rt {

enum class TextAlign { Left, Center, Right, Justify };

// Character and paragraph formatting. Every field may be unset: applying a format changes only
// the fields it sets, and a format read from a range leaves unset what differs inside it.
struct TextFormat {
    std::optional<std::string> font;  // family name, or a comma list tried in order
    std::optional<double> size;       // pixels
    std::optional<uint32_t> color;    // 0xRRGGBB
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<std::string> url;
    std::optional<TextAlign> align;
    std::optional<double> leading;  // extra pixels between lines

    bool operator==(const TextFormat&) const = default;

    // Fields set in `over` replace this format's.
    TextFormat& merge(const TextFormat& over);
    TextFormat merged(const TextFormat& over) const {
        TextFormat f = *this;
        return f.merge(over);
    }
    // Keeps only the fields on which this format and `other` agree.
    TextFormat& intersect(const TextFormat& other);
    // Every field set: unset ones take the built-in defaults; the size is held to 1..2048 and
    // a size or leading that is not a number takes the default.
    TextFormat resolved() const;

    static TextFormat defaults();
};

std::optional<TextAlign> parseTextAlign(const std::string& word);
const char* textAlignName(TextAlign align);

}  // namespace rt
