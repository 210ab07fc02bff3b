#include "runtime/text/Utf8.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

// Decoding against the well-formed byte sequences of the Unicode Standard (chapter 3, table
// "Well-Formed UTF-8 Byte Sequences"): each ill-formed byte that cannot start or continue a
// character gives one U+FFFD, as the standard's practice for U+FFFD substitution does for
// these sequences.
TEST(Utf8, DecodesWellFormedSequencesAndReplacesEveryIllFormedByte) {
    struct Case {
        std::string bytes;
        std::u32string chars;
    };
    const Case cases[] = {
        {"A", U"A"},
        {"\xC3\xA9", U"\u00E9"},
        {"\xE2\x82\xAC", U"\u20AC"},
        {"\xED\x9F\xBF", U"\uD7FF"},          // the last character before the surrogates
        {"\xEE\x80\x80", U"\uE000"},          // the first one after them
        {"\xF0\x9F\x90\xB4", U"\U0001F434"},
        {"\xF4\x8F\xBF\xBF", U"\U0010FFFF"},  // the largest code point
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
        {"\xF6\x8B\x93\x9A", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // a lead byte no sequence has
        {"\xC0\x80", U"\uFFFD\uFFFD"},                      // an overlong NUL
        {"\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},            // an overlong '/'
        {"\xF0\x80\x80\xAF", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // an overlong '/' in four bytes
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},            // the surrogate U+D800
        {"\xED\xBF\xBF", U"\uFFFD\uFFFD\uFFFD"},            // the surrogate U+DFFF
        {"a\xE2\x82", U"a\uFFFD\uFFFD"},                    // cut short at the end
    };
    for (const auto& c : cases) EXPECT_EQ(utf8ToU32(c.bytes), c.chars) << c.bytes;
}

TEST(Utf8, WritesOnlyWellFormedBytes) {
    EXPECT_EQ(u32ToUtf8(U"\u00E9\U0010FFFF"), "\xC3\xA9\xF4\x8F\xBF\xBF");
    const char32_t noCharacters[] = {0xD800, 0xDFFF, 0x110000};
    for (char32_t cp : noCharacters) EXPECT_EQ(u32ToUtf8(std::u32string(1, cp)), "\xEF\xBF\xBD") << std::hex << uint32_t{cp};
}

}  // namespace
}  // namespace rt
