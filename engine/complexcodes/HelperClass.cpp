/*
 * Converts literal text to and from its escaped form. Each conversion chains single-character or
 * single-escape replacements through replaceAllAnyCase(), so the order of the steps decides
 * whether the text survives a round trip.
 */
#include "engine/complexcodes/HelperClass.h"

#include <cctype>

namespace lumora {

namespace {

bool matchesAt(std::string_view text, size_t at, std::string_view pattern) {
    // The caller must keep at within the text, since the unsigned subtraction would wrap around
    // otherwise.
    if (text.size() - at < pattern.size()) return false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        auto a = static_cast<unsigned char>(text[at + i]);
        auto b = static_cast<unsigned char>(pattern[i]);
        if (std::tolower(a) != std::tolower(b)) return false;
    }
    return true;
}

}  // namespace

std::string HelperClass::replaceAllAnyCase(std::string_view text, std::string_view pattern,
                                           std::string_view replacement) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        // An empty pattern matches nothing, as it would never advance i. Inserted replacement text
        // is not scanned again, so replacing "&" by "&amp;" ends after one pass.
        if (!pattern.empty() && matchesAt(text, i, pattern)) {
            out += replacement;
            i += pattern.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

// For example "a, b" becomes "a&#44; b" at the comma step and "a&#44;&nbsp;b" at the space step.
std::string HelperClass::htmlentities(std::string_view text) {
    std::string s = replaceAllAnyCase(text, "&", "&amp;");
    s = replaceAllAnyCase(s, ",", "&#44;");
    s = replaceAllAnyCase(s, "<", "&lt;");
    s = replaceAllAnyCase(s, ">", "&gt;");
    s = replaceAllAnyCase(s, " ", "&nbsp;");
    return entity(s);
}

std::string HelperClass::entity(std::string_view text) {
    std::string s = replaceAllAnyCase(text, "%", "&perc;");
    return replaceAllAnyCase(s, "!", "&#33;");
}

std::string HelperClass::html_entity_decode(std::string_view text) {
    std::string s = entityDecode(text);
    s = replaceAllAnyCase(s, "&#44;", ",");
    s = replaceAllAnyCase(s, "&lt;", "<");
    s = replaceAllAnyCase(s, "&gt;", ">");
    s = replaceAllAnyCase(s, "&nbsp;", " ");
    // Decoding "&amp;" earlier would decode twice: "&amp;lt;" must end as the literal "&lt;", not
    // as "<".
    return replaceAllAnyCase(s, "&amp;", "&");
}

std::string HelperClass::entityDecode(std::string_view text) {
    std::string s = replaceAllAnyCase(text, "&nbsp;", " ");
    s = replaceAllAnyCase(s, "&#33;", "!");
    return replaceAllAnyCase(s, "&perc;", "%");
}

void HelperClass::reportMajorError(std::string_view, std::string_view) {}

}  // namespace lumora
