/*
 * Turns the bytes of an overlay's XML into a shared, read-only document and finds menus in it by
 * id. Parsing checks size, syntax and the config element in that order, and the first failure ends
 * it.
 */
#include "qvgamewrapper/overlays/PromotionDocument.h"

namespace qvgamewrapper::overlays {

std::shared_ptr<const PromotionDocument> PromotionDocument::parse(std::string_view text, std::string* error) {
    auto fail = [error](std::string reason) -> std::shared_ptr<const PromotionDocument> {
        if (error) *error = std::move(reason);
        return nullptr;
    };
    if (text.size() > kMaxBytes)
        return fail("the document is longer than " + std::to_string(kMaxBytes) + " bytes");
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    // A text shorter than the mark yields a shorter piece, which does not match.
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());

    // Parsed in its final place on the heap, because the handles stored below point into doc_.
    std::shared_ptr<PromotionDocument> document(new PromotionDocument());
    pugi::xml_parse_result parsed =
        document->doc_.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed)
        return fail(std::string("the document is not well-formed: ") + parsed.description() + " at offset " +
                    std::to_string(parsed.offset));
    document->root_ = document->doc_.document_element();
    document->config_ = document->root_.child("config");
    if (!document->config_) return fail("the document has no config element");
    for (pugi::xml_node menu : document->root_.children("menu")) document->menus_.push_back(menu);
    return document;
}

// A missing attribute reads as empty text, so the second test keeps menus without an id from
// matching an empty one.
pugi::xml_node PromotionDocument::findMenu(std::string_view id) const {
    for (const pugi::xml_node& menu : menus_)
        if (std::string_view(menu.attribute("id").value()) == id && menu.attribute("id")) return menu;
    return {};
}

}  // namespace qvgamewrapper::overlays
