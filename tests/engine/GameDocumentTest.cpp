/*
 * Feeds small XML texts to the definition parser and checks the resulting tree, the text and
 * attribute readers, the way back to text, and the outcome for malformed input. Each case parses
 * its own document, so the cases share no state.
 */
#include "engine/GameDocument.h"

#include <gtest/gtest.h>

namespace lumora {
namespace {

TEST(GameDocument, ReadsTheDefinitionByItsRules) {
    auto doc = GameDocument::parse(
        "<?xml version=\"1.0\"?>\n"
        "<xml>\n"
        "  <!-- a note for authors -->\n"
        "  <?editor keep?>\n"
        "  <style>  .a { color: #ff0000; }  \n</style>\n"
        "  <item id=\"3\"><text><![CDATA[  <b>bold</b>  ]]></text></item>\n"
        "  <empty>   \n\t </empty>\n"
        "</xml>");
    pugi::xml_node root = doc->document_element();
    ASSERT_STREQ(root.name(), "xml");

    // Only elements remain among the root's children: no comment, no instruction, no blank text.
    int children = 0;
    for (pugi::xml_node c : root.children()) {
        EXPECT_EQ(c.type(), pugi::node_element) << c.name();
        ++children;
    }
    // The three are style, item and empty.
    EXPECT_EQ(children, 3);
    // Padding and the line break around plain text are trimmed, while the CDATA text below keeps
    // its two spaces on each side.
    EXPECT_EQ(GameDocument::text(root.child("style")), ".a { color: #ff0000; }");
    EXPECT_EQ(GameDocument::text(root.child("item").child("text")), "  <b>bold</b>  ");
    EXPECT_TRUE(root.child("empty").first_child().empty());

    EXPECT_EQ(GameDocument::attr(root.child("item"), "id"), "3");
    EXPECT_EQ(GameDocument::attr(root.child("item"), "missing"), "");
    // The missing child is a null node handle, and attr answers it with an empty text just as it
    // does a missing attribute.
    EXPECT_EQ(GameDocument::attr(root.child("nothing"), "id"), "");
}

TEST(GameDocument, ElementsAddedAtRunTimeAreWrittenOut) {
    auto doc = GameDocument::parse("<xml><systemVariables/></xml>");
    pugi::xml_node e = doc->document_element().child("systemVariables").append_child("systemVariable");
    e.append_attribute("id") = "11";
    e.append_attribute("label") = "versionRandomHash";
    std::string out = GameDocument::toText(*doc);
    // The searched text stops before the end of the tag, so the check does not depend on how the
    // writer closes an empty element.
    EXPECT_NE(out.find("<systemVariable id=\"11\" label=\"versionRandomHash\""), std::string::npos) << out;

    auto again = GameDocument::parse(out);
    EXPECT_EQ(GameDocument::attr(again->document_element().child("systemVariables").child("systemVariable"), "id"),
              "11");
}

TEST(GameDocument, MalformedTextGivesAnEmptyDocumentAndAReason) {
    std::string error;
    auto doc = GameDocument::parse("<xml><menus></xml>", &error);
    ASSERT_TRUE(doc);
    // On failure the pointer is still set; the missing root element is what tells a caller that
    // parsing failed.
    EXPECT_FALSE(doc->document_element());
    EXPECT_NE(error.find("malformed XML"), std::string::npos);
}

}  // namespace
}  // namespace lumora
