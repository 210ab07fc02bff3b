/*
 * Both parse functions share one load call and one set of flags, so every document they read
 * follows the same rules. The other helpers lean on pugixml's null handles: a missing node,
 * attribute or text reads as empty, so look-ups chain without checks.
 */
#include "engine/GameDocument.h"

#include <sstream>

namespace lumora {
namespace {
// No comments, no processing instructions, no white-space-only text; text trimmed; CDATA kept.
constexpr unsigned kParseFlags = (pugi::parse_default | pugi::parse_trim_pcdata) & ~pugi::parse_comments &
                                 ~pugi::parse_pi & ~pugi::parse_ws_pcdata & ~pugi::parse_ws_pcdata_single;
}  // namespace

bool GameDocument::parseInto(pugi::xml_document& doc, std::string_view text, std::string* error) {
    doc.reset();
    // The encoding is fixed to UTF-8 instead of detected. pugixml copies the buffer, so the text
    // need not outlive this call.
    pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size(), kParseFlags, pugi::encoding_utf8);
    if (!result) {
        if (error) *error = std::string("malformed XML at offset ") + std::to_string(result.offset) + ": " +
                            result.description();
        // pugixml keeps the nodes it read before the error; this second reset drops that partial
        // tree.
        doc.reset();
        return false;
    }
    return true;
}

std::unique_ptr<pugi::xml_document> GameDocument::parse(std::string_view text, std::string* error) {
    auto doc = std::make_unique<pugi::xml_document>();
    // The result can be ignored, since a failed parse has already emptied the document.
    parseInto(*doc, text, error);
    return doc;
}

pugi::xml_node GameDocument::rootOf(pugi::xml_node node) {
    if (node.type() != pugi::node_document) return node;
    for (pugi::xml_node child : node.children())
        if (child.type() == pugi::node_element) return child;
    return {};
}

std::string GameDocument::attr(pugi::xml_node element, const char* name) {
    return element.attribute(name).value();
}

std::string GameDocument::text(pugi::xml_node element) { return element.text().get(); }

std::string GameDocument::toText(const pugi::xml_node& node) {
    std::ostringstream out;
    node.print(out, "  ", pugi::format_default);
    return out.str();
}

}  // namespace lumora
