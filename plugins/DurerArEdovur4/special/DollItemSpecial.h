#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <vector>

#include "runtime/graphics/Rectangle.h"

namespace rt {
class MovieClip;
}

namespace lumora::dressup {

class MainGameDisplaySpecial;

// One part of a special doll: the clip part reached by its path of child indexes, and its
// element of the doll file, from which its type, frame, colour, area, visibility and click
// actions are read at each use and into which its frame, colour and visibility are written
// back. A change given to an item passes on to its children; each change remembers the ids it
// has visited, so every id changes at most once and parent loops end.
class DollItemSpecial {
public:
    enum class Type { None, Frames, Color, Action };
    struct ClickAction {
        std::string word;
        int32_t target = 0;
        std::string value;
    };
    using Visited = std::set<int32_t>;

    // Reads the item and binds it to its part of the doll of the display with that menu item id.
    DollItemSpecial(pugi::xml_node element, int32_t displayId);
    ~DollItemSpecial();
    DollItemSpecial(const DollItemSpecial&) = delete;
    DollItemSpecial& operator=(const DollItemSpecial&) = delete;

    int32_t id = 0;
    int32_t parentItemId = 0;  // below 0: no parent
    std::string childInfo;
    int32_t dollId = -1;  // menu item id of the owning display
    pugi::xml_node element;
    std::shared_ptr<rt::MovieClip> itemMC;  // none: unbound
    std::vector<DollItemSpecial*> childs;

    Type type() const;
    // -1 when absent.
    int32_t currentFrame() const;
    std::optional<std::string> currentColor() const;
    // Present when the element has an area; a malformed one (fewer than four numbers or one
    // that is not a number) gives an area without a rectangle.
    std::optional<std::optional<rt::Rectangle>> colorArea() const;
    bool visible() const;

    void goTo(int32_t frame);
    void setColor(const std::optional<std::string>& color);
    void setVisible(bool visible);
    void goTo(int32_t frame, Visited& visited);
    void setColor(const std::optional<std::string>& color, Visited& visited);
    void setVisible(bool visible, Visited& visited);

    static std::vector<ClickAction> getActions(pugi::xml_node element);
    // Whether a click on the part runs the element's click actions.
    static bool hasClickActions(pugi::xml_node element);
    void runClickActions() const;

private:
    void bind();
    void addButtonFrames();
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace lumora::dressup
