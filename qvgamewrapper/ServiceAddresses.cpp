/*
 * Fills one process-wide table of names and addresses from the descriptor's XML and answers
 * lookups from it. A load empties the table before it checks anything, so a failed load leaves no
 * earlier address behind.
 */
#include "qvgamewrapper/ServiceAddresses.h"

#include <map>
#include <pugixml.hpp>

#include "qvgamewrapper/ALSettings.h"

namespace qvgamewrapper {
namespace {

std::map<std::string, std::string, std::less<>>& addresses() {
    // Built on first use, so it is ready whichever file's statics are initialised first.
    static std::map<std::string, std::string, std::less<>> table;
    return table;
}

std::string cleaned(std::string_view text) {
    const char* blanks = " \t\r\n";
    std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    text = text.substr(first, text.find_last_not_of(blanks) - first + 1);
    while (!text.empty() && text.back() == '/') text.remove_suffix(1);
    return std::string(text);
}

}  // namespace

bool ServiceAddresses::load(std::string_view descriptorXml, std::string* error) {
    reset();
    if (descriptorXml.size() > ALSettings::kMaxDescriptorBytes) {
        if (error) *error = "the descriptor is longer than " + std::to_string(ALSettings::kMaxDescriptorBytes) + " bytes";
        return false;
    }
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_buffer(descriptorXml.data(), descriptorXml.size());
    if (!result) {
        if (error) *error = std::string(result.description()) + " at byte " + std::to_string(result.offset);
        return false;
    }
    auto& table = addresses();
    // Comments and loose text between the address elements are skipped; a name that occurs twice
    // keeps its last address.
    for (pugi::xml_node services : doc.document_element().children("services"))
        for (pugi::xml_node address : services.children())
            if (address.type() == pugi::node_element) table[address.name()] = cleaned(address.text().get());
    return true;
}

std::string ServiceAddresses::get(std::string_view name) {
    const auto& table = addresses();
    auto it = table.find(name);
    return it == table.end() ? std::string() : it->second;
}

void ServiceAddresses::reset() { addresses().clear(); }

}  // namespace qvgamewrapper
