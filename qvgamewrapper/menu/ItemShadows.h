#pragma once
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "runtime/display/DropShadowFilter.h"

namespace qvgamewrapper::menu {

// One drop shadow of a menu item: as its `filter` element gives it, and as it is while the
// pointer is over a button (the values present on the filter's first `rollover` child replace
// the filter's own).
struct ItemShadow {
    rt::DropShadowFilter normal;
    rt::DropShadowFilter over;
};

// The shadows of the item's `filter` children in order; a filter whose type is not
// "dropShadow" adds none. Absent values: distance 0, angle 45, colour 0, alpha 1, blurs 5,
// strength 2, quality 3, outer, not knocked out; the item itself is always shown.
std::vector<ItemShadow> readShadows(const pugi::xml_node& item, const std::string& overlayName);

}  // namespace qvgamewrapper::menu
