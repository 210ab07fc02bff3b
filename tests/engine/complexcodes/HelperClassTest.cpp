#include "engine/complexcodes/HelperClass.h"

#include <gtest/gtest.h>

namespace lumora {
namespace {

TEST(HelperClass, EscapesEverySeparatorAndSign) {
    EXPECT_EQ(HelperClass::htmlentities("a & b, <c> 50% !"),
              "a&nbsp;&amp;&nbsp;b&#44;&nbsp;&lt;c&gt;&nbsp;50&perc;&nbsp;&#33;");
    // "&" goes first, so an existing escape is escaped once, not twice
    EXPECT_EQ(HelperClass::htmlentities("&lt;"), "&amp;lt;");
    EXPECT_EQ(HelperClass::entity("!%,"), "&#33;&perc;,");
}

TEST(HelperClass, RoundTripsAnyText) {
    const char* texts[] = {"", "plain", "a, b", "x < y > z", "100% sure!", "&amp; stays", "&&,,  !!%%",
                           "&nbsp;literal", "!=", "@1 #2 $3 %4 ^T@5"};
    for (const char* text : texts) {
        std::string escaped = HelperClass::htmlentities(text);
        EXPECT_EQ(escaped.find_first_of(", <>%!"), std::string::npos) << escaped;
        EXPECT_EQ(HelperClass::html_entity_decode(escaped), text);
    }
}

TEST(HelperClass, DecodesEscapesInAnyCase) {
    EXPECT_EQ(HelperClass::html_entity_decode("&LT;&Gt;&NBSP;&AMP;&#44;&PERC;"), "<> &,%");
    EXPECT_EQ(HelperClass::entityDecode("a&NbSp;b&#33;&Perc;"), "a b!%");
    // entityDecode leaves the other escapes alone
    EXPECT_EQ(HelperClass::entityDecode("&lt;&amp;&#44;"), "&lt;&amp;&#44;");
    // "&amp;" is decoded last, so "&amp;lt;" gives "&lt;", not "<"
    EXPECT_EQ(HelperClass::html_entity_decode("&amp;lt;"), "&lt;");
}

}  // namespace
}  // namespace lumora
