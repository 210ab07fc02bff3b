#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "qvgamewrapper/menu/ItemShadows.h"
#include "runtime/display/Sprite.h"
#include "runtime/text/TextFormat.h"

namespace rt {
class TextField;
}

namespace qvgamewrapper::menu {

// The drawn part of a static menu item, made from its `item` element by `medium`:
//   "text"       a text field in the embedded "Cooper Black" (the device's font of that name
//                when embedFont is "false"), word-wrapped in the item's width and height and
//                centred vertically in its height, one unit higher;
//   "bitmap"     a fresh smoothed copy of the asset library's picture named by `source`
//                (nothing, with a debug line, when the library holds none);
//   "rect"       an invisible rectangle that still takes the pointer;
//   "rectFilled" a rectangle filled with `color`;
// and nothing for any other medium. Scale, drop shadows and alpha apply to every medium.
// Texts have their config-variable references replaced and "\n" (backslash, n) made a line
// break. The item never changes after it is built, except a button's look under the pointer.
class MenuItemBase : public rt::Sprite {
public:
    static constexpr const char* kFont = "Cooper Black";
    static constexpr const char* kDefaultAction = "undefined";
    static constexpr uint32_t kDefaultColor = 0x000000;
    static constexpr uint32_t kDefaultRollover = 0xFF0000;
    static constexpr const char* kDefaultText = "default text";
    static constexpr double kDefaultFontSize = 10;

    static std::shared_ptr<MenuItemBase> create(const pugi::xml_node& element, const std::string& overlayName);
    ~MenuItemBase() override;

    const std::string& action() const { return action_; }
    uint32_t color() const { return color_; }
    uint32_t rollover() const { return rollover_; }
    const std::string& text() const { return text_; }
    double fontSize() const { return fontSize_; }
    const std::string& align() const { return align_; }
    const std::string& overlayName() const { return overlayName_; }
    // The text field of a "text" item, else none.
    const std::shared_ptr<rt::TextField>& textField() const { return textField_; }

    // Shows the text (references replaced, "\n" made a line break) unless it is the text shown
    // already, and centres it vertically in the item's height.
    void setText(const std::string& text);

protected:
    MenuItemBase(const pugi::xml_node& element, std::string overlayName);
    // Draws by medium, then applies scale, shadows and alpha.
    virtual void build(const pugi::xml_node& element);
    // Sets the item's drop shadows, with the rollover values or without.
    void applyShadows(bool pointerOver);
    // Gives the text, and text set later, this colour.
    void setTextColor(uint32_t rgb);

    template <class Item>
    static std::shared_ptr<Item> made(std::shared_ptr<Item> item, const pugi::xml_node& element) {
        static_cast<MenuItemBase&>(*item).build(element);
        return item;
    }

private:
    void buildTextField(const pugi::xml_node& element);
    void addPicture(const std::string& source);
    void fillRectangle(uint32_t rgb, double alpha);

    std::string overlayName_;
    std::string action_;
    uint32_t color_;
    uint32_t rollover_;
    std::string text_;
    double fontSize_;
    std::string align_;
    double width_ = 0, height_ = 0;
    std::shared_ptr<rt::TextField> textField_;
    rt::TextFormat format_;
    std::optional<std::string> lastText_;
    std::vector<ItemShadow> shadows_;
    bool hasShadows_ = false;
};

}  // namespace qvgamewrapper::menu
