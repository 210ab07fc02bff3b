#pragma once
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace lumora {

// The reading rules for the game definition and the other XML documents of the engine: comments
// and processing instructions are dropped, text content is trimmed, text that is only white space
// is dropped and CDATA is kept as written. Every attribute reads as text, an absent one as "".
class GameDocument {
public:
    // Parses the text; on malformed XML gives an empty document and writes the reason to `error`
    // (when given), so callers carry on with nothing instead of failing.
    static std::unique_ptr<pugi::xml_document> parse(std::string_view text, std::string* error = nullptr);
    // The same into an existing document, which is emptied first. True when the text was well-formed.
    static bool parseInto(pugi::xml_document& doc, std::string_view text, std::string* error = nullptr);

    // The root element of a document node; any other node stands for itself.
    static pugi::xml_node rootOf(pugi::xml_node node);

    // The attribute's text, "" when absent.
    static std::string attr(pugi::xml_node element, const char* name);
    static bool hasAttr(pugi::xml_node element, const char* name) { return !element.attribute(name).empty(); }
    // The element's text content: its first text or CDATA child, "" when it has none.
    static std::string text(pugi::xml_node element);
    // The document (or element) written back out, run-time additions included.
    static std::string toText(const pugi::xml_node& node);
};

}  // namespace lumora
