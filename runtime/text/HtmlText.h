#pragma once
#include <string>

#include "runtime/text/StyledText.h"

namespace rt {

class StyleSheet;

// The HTML subset of text fields: <p align class>, <font face size color>, <b>, <i>, <u>, <br>,
// <span class>, <a href>, and the entities &amp; &lt; &gt; &quot; &apos; &nbsp; &#NN; &#xNN;.
// Unknown tags are dropped (their content is kept), an unknown entity or a stray '<' stays as
// text: markup never fails.
class HtmlText {
public:
    // Formats start from `base`; a style sheet, when given, styles tags and class attributes.
    static StyledText parse(const std::string& html, const TextFormat& base, const StyleSheet* sheet = nullptr);
    // Markup that parses back to the same text and formats.
    static std::string write(const StyledText& text);
    // Escapes &, <, > and " for use in markup.
    static std::string escape(const std::string& text);
};

}  // namespace rt
