#pragma once
#include <string>
#include <string_view>

namespace lumora {

// Escape forms that let a literal in complex code hold characters the notation would otherwise
// read as separators or reference signs. Every operation replaces every occurrence; an escape is
// recognised with its letters in any case.
class HelperClass {
public:
    // "&" "," "<" ">" and space to their escapes ("&" first so later escapes are not escaped
    // again), then entity().
    static std::string htmlentities(std::string_view text);
    // "%" and "!" to "&perc;" and "&#33;".
    static std::string entity(std::string_view text);
    // entityDecode(), then "&#44;" "&lt;" "&gt;" "&nbsp;" back, "&amp;" last.
    static std::string html_entity_decode(std::string_view text);
    // "&nbsp;" "&#33;" "&perc;" back into a space, "!" and "%".
    static std::string entityDecode(std::string_view text);
    // Reports nothing: major errors have no sink in this engine.
    static void reportMajorError(std::string_view kind, std::string_view message);

    // Replaces every occurrence of the ASCII pattern, letters matched in any case.
    static std::string replaceAllAnyCase(std::string_view text, std::string_view pattern,
                                         std::string_view replacement);
};

}  // namespace lumora
