/*
 * Turns the text of an advert list into entries in one pass over the root's children. A refused
 * text gives no value, while a well-formed list without adverts gives an empty vector, so a caller
 * can tell the two apart.
 */
#include "qvgamewrapper/AdvertList.h"

#include <pugixml.hpp>

#include "runtime/core/Trace.h"

namespace qvgamewrapper {

std::optional<std::vector<AdvertEntry>> AdvertList::parse(std::string_view text, std::string* error) {
    if (text.size() > kMaxListBytes) {
        if (error) *error = "the list is longer than " + std::to_string(kMaxListBytes) + " bytes";
        return std::nullopt;
    }
    pugi::xml_document doc;
    // Automatic encoding detection drops a leading byte-order mark.
    const pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size());
    if (!result) {
        if (error) *error = std::string(result.description()) + " at offset " + std::to_string(result.offset);
        return std::nullopt;
    }
    std::vector<AdvertEntry> adverts;
    for (pugi::xml_node advert : doc.document_element().children("advert")) {
        // Tested before adding, so a list of exactly 100 adverts writes no trace line and a 101st
        // ends the loop.
        if (adverts.size() == kMaxAdverts) {
            rt::Trace::trace("Advert list: adverts past the first " + std::to_string(kMaxAdverts) + " are left out");
            break;
        }
        adverts.push_back({advert.attribute("id").value(), advert.attribute("imageUrl").value(),
                           advert.attribute("link").value()});
    }
    return adverts;
}

}  // namespace qvgamewrapper
