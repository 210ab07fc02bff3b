#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace qvgamewrapper {

// The pieces of a text between every occurrence of a separator, empty pieces included: "a;;b"
// gives "a", "" and "b"; the empty text gives one empty piece.
inline std::vector<std::string_view> splitText(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

// The same pieces as texts of their own, for callers that keep them.
inline std::vector<std::string> splitTextCopies(std::string_view text, char separator) {
    std::vector<std::string> copies;
    for (std::string_view part : splitText(text, separator)) copies.emplace_back(part);
    return copies;
}

}  // namespace qvgamewrapper
