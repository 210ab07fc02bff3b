/*
 * Builds one item of a menu as a holder around a drawn part. The type attribute picks the class of
 * the part; position, visibility, name and pointer access are set on the holder, while the part
 * reads its own size, scale, shadows and alpha from the same element.
 */
#include "qvgamewrapper/menu/MenuItem.h"

#include <optional>

#include "qvgamewrapper/menu/CustomButton.h"
#include "qvgamewrapper/menu/ItemValues.h"
#include "qvgamewrapper/menu/MenuItemBase.h"
#include "qvgamewrapper/overlays/PromotionNumbers.h"

namespace qvgamewrapper::menu {

std::shared_ptr<MenuItem> MenuItem::create(const pugi::xml_node& element, const std::string& overlayName) {
    std::shared_ptr<MenuItem> holder(new MenuItem());
    holder->build(element, overlayName);
    return holder;
}

MenuItem::~MenuItem() = default;

void MenuItem::build(const pugi::xml_node& element, const std::string& overlayName) {
    const std::optional<std::string> type = attributeText(element, "type");
    // An absent type equals neither word, so item_ stays null and the position is not read.
    if (type == "static")
        item_ = MenuItemBase::create(element, overlayName);
    else if (type == "button")
        item_ = CustomButton::create(element, overlayName);
    if (item_) {
        addChildAt(item_, 0);
        setX(overlays::readNumber(element, "x", 0, overlayName));
        setY(overlays::readNumber(element, "y", 0, overlayName));
    }

    // Text other than exactly "true" hides the holder, "TRUE" and "1" included.
    if (std::optional<std::string> visible = attributeText(element, "visible")) setVisible(*visible == "true");
    if (std::optional<std::string> name = attributeText(element, "name")) setName(*name);
    if (attributeText(element, "mouseEnabled") == "false") {
        setMouseEnabled(false);
        setMouseChildren(false);
    }
}

}  // namespace qvgamewrapper::menu
