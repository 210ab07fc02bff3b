/*
 * Turns the descriptor's text into one process-wide table of strings and answers lookups from it.
 * A load empties the table, parses the text, strips the namespaces from its serialised form,
 * parses that again and moves a completely filled table in as the last step, so a failed load
 * leaves nothing behind. Lookups before a load find an empty table. The references handed out for
 * the id and the render mode point into that table, so a later load or reset changes what they
 * read.
 */
#include "qvgamewrapper/ALSettings.h"

#include <cctype>
#include <map>
#include <pugixml.hpp>
#include <sstream>

#include "qvgamewrapper/TextParts.h"

namespace qvgamewrapper {
namespace {

struct Table {
    std::map<std::string, std::string, std::less<>> settings;
    std::string applicationId;
    std::string renderMode;
};

Table& table() {
    static Table t;
    return t;
}

// The position must not exceed text.size(), or the unsigned subtraction wraps and the loop reads
// past the end.
bool equalIgnoringCase(std::string_view text, std::size_t at, std::string_view needle) {
    if (text.size() - at < needle.size()) return false;
    for (std::size_t i = 0; i < needle.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != std::tolower(static_cast<unsigned char>(needle[i])))
            return false;
    return true;
}

// Every occurrence of needle (ASCII letters compared ignoring case), left to right and without
// overlap, replaced by replacement.
std::string replaceAllIgnoringCase(std::string_view text, std::string_view needle, std::string_view replacement) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (equalIgnoringCase(text, i, needle)) {
            out += replacement;
            // The whole match is skipped, so replacement text is not searched again within a pass.
            // The needle must not be empty, or the position would never advance.
            i += needle.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

bool parse(pugi::xml_document& doc, std::string_view text, std::string* error) {
    pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size());
    if (result) return true;
    if (error) *error = std::string(result.description()) + " at byte " + std::to_string(result.offset);
    return false;
}

}  // namespace

// The order matters, as the second pass looks for what the first one wrote. For example
// xmlns:aaa="u" becomes ns:aaa="u" and then ns="u", while an element aaa:id keeps its prefix until
// the last pass makes it id.
std::string ALSettings::stripXMLNamespaces(std::string_view xml) {
    std::string text = replaceAllIgnoringCase(xml, "xmlns", "ns");
    text = replaceAllIgnoringCase(text, "ns:aaa", "ns");
    return replaceAllIgnoringCase(text, "aaa:", "");
}

bool ALSettings::loadXML(std::string_view descriptorXml, std::string* error) {
    reset();
    if (descriptorXml.size() > kMaxDescriptorBytes) {
        if (error) *error = "the descriptor is longer than " + std::to_string(kMaxDescriptorBytes) + " bytes";
        return false;
    }
    // The stripping works on the serialised document, so entity-written texts are matched as
    // they read.
    pugi::xml_document original;
    if (!parse(original, descriptorXml, error)) return false;
    std::ostringstream serialised;
    original.save(serialised, "", pugi::format_raw | pugi::format_no_declaration);
    pugi::xml_document doc;
    if (!parse(doc, stripXMLNamespaces(serialised.str()), error)) return false;

    Table loaded;
    pugi::xml_node root = doc.document_element();
    // A missing element gives a null node whose text reads as empty, so neither this lookup nor
    // the nested one below needs a check.
    loaded.applicationId = root.child("id").text().get();
    loaded.renderMode = root.child("initialWindow").child("renderMode").text().get();
    for (pugi::xml_node description : root.children("description"))
        for (pugi::xml_node text : description.children("text"))
            loaded.settings[text.attribute("lang").value()] = text.text().get();
    table() = std::move(loaded);
    return true;
}

std::optional<std::string> ALSettings::getSetting(std::string_view key) {
    const auto& settings = table().settings;
    auto it = settings.find(key);
    if (it == settings.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> ALSettings::getSubSetting(std::string_view key, std::string_view subKey) {
    auto value = getSetting(key);
    if (!value) return std::nullopt;
    for (std::string_view item : splitText(*value, ';')) {
        auto fields = splitText(item, ',');
        // Relies on splitText giving at least one piece for each item. With the value a,1;b;a,2
        // the name a yields 1 and b yields none, since the first match decides.
        if (fields[0] != subKey) continue;
        if (fields.size() < 2) return std::nullopt;
        return std::string(fields[1]);
    }
    return std::nullopt;
}

const std::string& ALSettings::applicationId() { return table().applicationId; }
const std::string& ALSettings::renderMode() { return table().renderMode; }

void ALSettings::reset() { table() = Table{}; }

}  // namespace qvgamewrapper
