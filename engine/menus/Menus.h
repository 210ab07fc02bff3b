#pragma once
#include <pugixml.hpp>

namespace lumora {

class Menu;

// The menus by id.
class Menus {
public:
    // Loads, or reloads, every menu element of the definition in document order.
    static void load(pugi::xml_node document);
    static Menu* loadMenu(pugi::xml_node element);
    // The menu under the id, or none.
    static Menu* getMenu(int id);
};

}  // namespace lumora
