#pragma once
#include <algorithm>
#include <string>
#include <string_view>

#include "runtime/text/FormatRuns.h"
#include "runtime/text/TextFormat.h"

namespace rt {

// Text with a format for every character, kept as runs of equal formats. Line breaks are '\n';
// a paragraph's alignment and leading are those of its first character.
struct StyledText {
    std::u32string chars;
    FormatRuns formats;  // covers every character of chars

    size_t size() const { return chars.size(); }
    bool empty() const { return chars.empty(); }
    void append(std::u32string_view text, const TextFormat& format) {
        chars.append(text);
        formats.append(text.size(), format);
    }
    void append(const StyledText& other) {
        chars += other.chars;
        formats.append(other.formats);
    }
    void erase(size_t begin, size_t end) {
        if (begin >= end || begin >= chars.size()) return;
        end = std::min(end, chars.size());
        chars.erase(begin, end - begin);
        formats.erase(begin, end);
    }
    void insert(size_t at, std::u32string_view text, const TextFormat& format) {
        at = std::min(at, chars.size());
        chars.insert(at, text);
        formats.insert(at, text.size(), format);
    }
};

}  // namespace rt
