/*
 * Turns the compact trigger notation, kind[key, arguments...], into nested XML elements, changing
 * the document in place. toElementForm marks the triggers element and lets walk look for elements
 * that carry a code; fill splits a code into key and arguments, and argument writes one child for
 * each, going back to fill for nested kinds. A failed code does not stop the walk, so the document
 * may be partly rewritten when the result is false.
 */
#include "tests/game/ElementForm.h"

#include <cctype>
#include <vector>

namespace wob::gametest {
namespace {

// Text that is all whitespace gives an empty string, as the first loop then runs up to b.
std::string trimmed(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

// Top-level pieces of an argument text: commas inside brackets do not cut.
std::vector<std::string> pieces(const std::string& text) {
    std::vector<std::string> out;
    std::string current;
    int depth = 0;
    for (char c : text) {
        if (c == '[') ++depth;
        if (c == ']') --depth;
        if (c == ',' && depth == 0) {
            out.push_back(trimmed(current));
            current.clear();
        } else {
            current += c;
        }
    }
    // Only a blank last piece is dropped; a blank piece between two commas is kept as an empty
    // argument so that later ones keep their place.
    if (!trimmed(current).empty()) out.push_back(trimmed(current));
    return out;
}

bool isKind(const std::string& word) {
    return word == "event" || word == "condition" || word == "action" || word == "value";
}

// Declared ahead because argument and fill call each other.
bool fill(pugi::xml_node element, const std::string& code);

void argument(pugi::xml_node parent, const std::string& piece, bool& ok) {
    const size_t bracket = piece.find('[');
    if (bracket != std::string::npos && isKind(piece.substr(0, bracket))) {
        // fill stands before && ok so that it still runs, and writes its elements, after an
        // earlier argument has failed.
        ok = fill(parent.append_child(piece.substr(0, bracket).c_str()), piece) && ok;
        return;
    }
    // The first character picks the element and the rest is the id: "!12" becomes a menuItemId
    // holding 12.
    static const struct {
        char sign;
        const char* element;
    } signs[] = {{'!', "menuItemId"}, {'@', "customVariableId"}, {'#', "systemVariableId"},
                 {'$', "triggerId"},  {'%', "menuId"}};
    for (const auto& s : signs)
        if (!piece.empty() && piece[0] == s.sign) {
            parent.append_child(s.element).text() = piece.substr(1).c_str();
            return;
        }
    // The element name itself comes from the text: "^abc@5" becomes an abc element holding 5.
    if (!piece.empty() && piece[0] == '^') {
        const size_t at = piece.find('@');
        parent.append_child(piece.substr(1, at - 1).c_str()).text() = piece.substr(at + 1).c_str();
        return;
    }
    parent.append_child("simpleValue").text() = piece.c_str();
}

// kind[key, arguments...] into the element's children.
bool fill(pugi::xml_node element, const std::string& code) {
    const size_t open = code.find('[');
    if (open == std::string::npos || code.back() != ']') return false;
    // Leaves out everything up to the first bracket and the closing one: for "action[a]" that is
    // one character from position 7.
    const std::string inner = code.substr(open + 1, code.size() - open - 2);
    std::vector<std::string> parts = pieces(inner);
    if (parts.empty()) return false;
    element.append_child("chosenFunction").text() = parts[0].c_str();
    bool ok = true;
    for (size_t i = 1; i < parts.size(); ++i) argument(element, parts[i], ok);
    return ok;
}

void walk(pugi::xml_node node, bool& ok, std::string& error) {
    for (pugi::xml_node child : node.children()) {
        pugi::xml_attribute code = child.attribute("complexCode");
        if (code && isKind(child.name())) {
            // Copied before the attribute is removed, since the attribute owns the text.
            const std::string text = code.value();
            child.remove_attribute(code);
            if (!fill(child, text)) {
                ok = false;
                // Later failures overwrite earlier ones, so the caller sees the last code that
                // could not be read.
                error = text;
            }
        } else {
            walk(child, ok, error);
        }
    }
}

}  // namespace

bool toElementForm(pugi::xml_document& definition, std::string& error) {
    pugi::xml_node triggers = definition.document_element().child("triggers");
    if (!triggers) {
        error = "no triggers element";
        return false;
    }
    triggers.append_attribute("newSystem") = "true";
    bool ok = true;
    walk(triggers, ok, error);
    return ok;
}

}  // namespace wob::gametest
