#pragma once
#include <string>
#include <vector>

#include "runtime/text/TextFormat.h"

namespace rt {

// Text with one format per character. Line breaks are '\n'; a paragraph's alignment and
// leading are those of its first character.
struct StyledText {
    std::u32string chars;
    std::vector<TextFormat> formats;  // same length as chars

    size_t size() const { return chars.size(); }
    bool empty() const { return chars.empty(); }
    void append(std::u32string_view text, const TextFormat& format) {
        chars.append(text);
        formats.insert(formats.end(), text.size(), format);
    }
    void append(const StyledText& other) {
        chars += other.chars;
        formats.insert(formats.end(), other.formats.begin(), other.formats.end());
    }
    void erase(size_t begin, size_t end) {
        if (begin >= end || begin >= chars.size()) return;
        end = std::min(end, chars.size());
        chars.erase(begin, end - begin);
        formats.erase(formats.begin() + static_cast<long>(begin), formats.begin() + static_cast<long>(end));
    }
    void insert(size_t at, std::u32string_view text, const TextFormat& format) {
        at = std::min(at, chars.size());
        chars.insert(at, text);
        formats.insert(formats.begin() + static_cast<long>(at), text.size(), format);
    }
};

}  // namespace rt
