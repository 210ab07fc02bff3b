/*
 * Turns the filter elements of a menu item into pairs of drop shadows, one for rest and one for
 * under the pointer. readShadows sets the defaults, lays the filter's attributes over them, then
 * copies the result and lays the rollover child over the copy. Both passes go through readInto,
 * and their order decides which value wins.
 */
#include "qvgamewrapper/menu/ItemShadows.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "qvgamewrapper/menu/ItemValues.h"

namespace qvgamewrapper::menu {
namespace {

// Every value the element carries replaces the one in `f`.
void readInto(rt::DropShadowFilter& f, const pugi::xml_node& e, const std::string& overlayName) {
    // A colour that cannot be read is the default black, on a rollover too.
    if (e.attribute("color")) f.color = readColor(e, "color", 0x000000);
    // An absent or unreadable number leaves the field as it was: the default on the first pass,
    // the filter's own value on the rollover pass.
    auto number = [&](const char* name, double& field) {
        if (std::optional<double> v = readPresentNumber(e, name, overlayName)) field = *v;
    };
    number("distance", f.distance);
    number("angle", f.angle);
    number("alpha", f.alpha);
    number("blurX", f.blurX);
    number("blurY", f.blurY);
    number("strength", f.strength);
    // Clamped before it is rounded, so the conversion to int stays in range; -2 gives 0.
    if (std::optional<double> quality = readPresentNumber(e, "quality", overlayName))
        f.quality = static_cast<int>(std::lround(std::clamp(*quality, 0.0, double(rt::DropShadowFilter::kMaxQuality))));
    if (std::optional<std::string> inner = attributeText(e, "inner")) f.inner = *inner == "true";
    if (std::optional<std::string> knockout = attributeText(e, "knockout")) f.knockout = *knockout == "true";
}

}  // namespace

std::vector<ItemShadow> readShadows(const pugi::xml_node& item, const std::string& overlayName) {
    std::vector<ItemShadow> shadows;
    for (pugi::xml_node filter : item.children("filter")) {
        if (std::strcmp(filter.attribute("type").value(), "dropShadow") != 0) continue;
        ItemShadow shadow;
        shadow.normal.distance = 0;
        shadow.normal.angle = 45;
        shadow.normal.color = 0x000000;
        shadow.normal.alpha = 1;
        shadow.normal.blurX = shadow.normal.blurY = 5;
        shadow.normal.strength = 2;
        shadow.normal.quality = 3;
        shadow.normal.inner = shadow.normal.knockout = shadow.normal.hideObject = false;
        readInto(shadow.normal, filter, overlayName);
        // The copy must follow the filter's own values. With distance 3 on the filter and a
        // rollover that carries only distance 6, over differs from normal in distance alone.
        shadow.over = shadow.normal;
        if (pugi::xml_node rollover = filter.child("rollover")) readInto(shadow.over, rollover, overlayName);
        shadows.push_back(shadow);
    }
    return shadows;
}

}  // namespace qvgamewrapper::menu
