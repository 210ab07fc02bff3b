/*
 * Fixes the text rules for percent escapes and query strings with tables of inputs and expected
 * results, needing neither a loop nor a network.
 */
#include "runtime/net/Query.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

TEST(Query, PercentEncode) {
    struct Case {
        // The characters in keep stay as they are, and letters and digits do so without being
        // listed.
        std::string text, keep, expected;
    };
    const std::vector<Case> cases = {
        {"abcXYZ019-_.~", "-_.~", "abcXYZ019-_.~"},
        {"a b&c=d+e/f?g#h", "-_.~", "a%20b%26c%3Dd%2Be%2Ff%3Fg%23h"},
        {"\xC3\xA9", "-_.~", "%C3%A9"},  // each UTF-8 byte on its own
        {"!*'()", "-_.~", "%21%2A%27%28%29"},
        {"!*'()~", "-_.!~*'()", "!*'()~"},
        {std::string("a\0b", 3), "-_.~", "a%00b"},
        {"", "-_.~", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(percentEncode(c.text, c.keep), c.expected) << c.text;
}

TEST(Query, PercentDecodeRoundTripsAndKeepsMalformedEscapes) {
    const std::string text = "a b&c=d+e/\xC3\xA9%";
    EXPECT_EQ(percentDecode(percentEncode(text)), text);
    // An incomplete escape stays as written, and a plus sign becomes a space only when the second
    // argument is true.
    EXPECT_EQ(percentDecode("a+b%2"), "a+b%2");
    EXPECT_EQ(percentDecode("a+b%zz", true), "a b%zz");
    EXPECT_EQ(percentDecode("%41%4a%4A"), "AJJ");
}

TEST(Query, BuildAndAppend) {
    EXPECT_EQ(buildQuery({{"subject", "Hi there"}, {"body", "a&b=c"}}), "subject=Hi%20there&body=a%26b%3Dc");
    EXPECT_EQ(buildQuery({}), "");
    struct Case {
        std::string url, query, expected;
    };
    // The query goes in before a fragment, and a URL that already ends in a question mark gets no
    // second separator.
    const std::vector<Case> cases = {
        {"http://h/p", "a=1", "http://h/p?a=1"},
        {"http://h/p?x=2", "a=1", "http://h/p?x=2&a=1"},
        {"http://h/p?", "a=1", "http://h/p?a=1"},
        {"http://h/p#frag", "a=1", "http://h/p?a=1#frag"},
        {"http://h/p", "", "http://h/p"},
    };
    for (const auto& c : cases) EXPECT_EQ(appendQuery(c.url, c.query), c.expected) << c.url;
}

}  // namespace
}  // namespace rt
