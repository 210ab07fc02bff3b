#pragma once
#include <map>
#include <string>
#include <vector>

#include "runtime/text/TextFormat.h"

namespace rt {

// One rule's declarations by camelCase property name ("fontFamily" for font-family), values as
// written without surrounding quotes.
using CssStyle = std::map<std::string, std::string>;

// A CSS style sheet for HTML text: rules by selector name (".title", "title:hover", "p"),
// compared without regard to letter case. A pseudo-class rule is found with or without its
// leading dot (".title:hover" finds "title:hover").
class StyleSheet {
public:
    // Adds the rules of a CSS text to the sheet (a later rule's declarations extend and override
    // an earlier one of the same name). A malformed rule is skipped with a message naming its line;
    // the rules around it are kept. Gives the messages, empty when the whole text was read.
    std::vector<std::string> parseCSS(const std::string& css);

    // A copy of the rule; empty when there is none. Write it back with setStyle.
    CssStyle getStyle(const std::string& name) const;
    bool hasStyle(const std::string& name) const;
    void setStyle(const std::string& name, const CssStyle& style);
    void removeStyle(const std::string& name);
    void clear();
    std::vector<std::string> styleNames() const;

    // The text format a rule stands for.
    static TextFormat transform(const CssStyle& style);
    // The format for an element: its tag rule, then its class rule (".name").
    TextFormat formatFor(const std::string& tag, const std::string& className) const;

    static std::string camelCase(const std::string& cssName);

private:
    const CssStyle* find(const std::string& name) const;
    std::map<std::string, CssStyle> rules_;
    std::vector<std::string> order_;
};

// Reads a colour as "#RGB", "#RRGGBB", "0xRRGGBB" or one of the basic CSS colour keywords.
bool parseCssColor(const std::string& text, uint32_t& rgb);

}  // namespace rt
