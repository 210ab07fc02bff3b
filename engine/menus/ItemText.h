#pragma once
#include <memory>
#include <string>

#include "engine/menus/ItemBase.h"

namespace rt {
class TextField;
struct TextFormat;
}  // namespace rt

namespace lumora {

// HTML text in a field styled by the engine's style sheet: the class rule "." + className and,
// while the pointer is over it, the rule "." + className + ":hover".
class ItemText : public ItemBase {
public:
    static constexpr const char* kDefaultFamily = "Timeless";

    explicit ItemText(pugi::xml_node element);

    std::string className;
    std::string text;  // HTML
    std::shared_ptr<rt::TextField> field;
    bool hovered = false;

    // A new field at the definition's position, with the family "Timeless" written into the
    // class rule when it names none.
    void setup() override;
    // Writes the text wrapped in a span of the class (or its hover form) into the field.
    void update() override;

    // Size 30, bold: the base that the style sheet's rules override.
    static const rt::TextFormat& defaultFormat();

private:
    void setHover(bool on);
};

}  // namespace lumora
