/*
 * Encodes and decodes percent escapes byte by byte, and builds query strings from them.
 * buildQuery() passes names and values through percentEncode(), so the "&" and "=" it adds itself
 * remain the only separators; appendQuery() takes its query as already encoded.
 */
#include "runtime/net/Query.h"

namespace rt {

namespace {
// Returns -1 for anything but a hexadecimal digit, which percentDecode() takes as a malformed
// escape.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isAlnum(unsigned char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
}  // namespace

std::string percentEncode(std::string_view text, std::string_view keep) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // A zero byte is escaped even if `keep` contains one.
        if (isAlnum(c) || (c != 0 && keep.find(ch) != std::string_view::npos)) {
            out += ch;
        } else {
            out += '%';
            // The high four bits come first: byte 0xC3 gives 12 and 3, hence "%C3".
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string percentDecode(std::string_view text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Two characters must follow the "%", so "100%" and "%4" pass through unchanged.
        if (c == '%' && i + 2 < text.size()) {
            const int hi = hexValue(text[i + 1]);
            const int lo = hexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                // For "%41" this is 4 * 16 + 1 = 65, the letter A. An escaped plus, "%2B", is also
                // added here and so is never turned into a space.
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += (c == '+' && plusIsSpace) ? ' ' : c;
    }
    return out;
}

std::string buildQuery(const std::vector<QueryField>& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        // Each field adds at least "=", so `out` is empty only before the first one, even when
        // names are empty.
        if (!out.empty()) out += '&';
        out += percentEncode(name);
        out += '=';
        out += percentEncode(value);
    }
    return out;
}

std::string appendQuery(const std::string& url, const std::string& query) {
    if (query.empty()) return url;
    // The query has to go before the fragment: "a?x=1#top" with "k=v" becomes "a?x=1&k=v#top".
    // Without a "#", substr() takes the whole address.
    const size_t hash = url.find('#');
    std::string base = url.substr(0, hash);
    const std::string fragment = hash == std::string::npos ? std::string() : url.substr(hash);
    if (base.find('?') == std::string::npos)
        base += '?';
    else if (base.back() != '?' && base.back() != '&')
        base += '&';
    return base + query + fragment;
}

}  // namespace rt
