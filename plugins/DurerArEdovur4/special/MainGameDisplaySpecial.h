#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "engine/menus/ItemBase.h"
#include "plugins/DurerArEdovur4/special/DollItemSpecial.h"

namespace rt {
class MovieClip;
}

namespace lumora::dressup {

// The special doll display: a grey backing rectangle and, from the first showing of its menu
// on, the doll's clip (the library's one instance for its path) with one special item per
// "dollItem" child of its "dollSpecial" element in the doll file.
class MainGameDisplaySpecial : public ItemBase {
public:
    static constexpr const char* kNodeType = "plugin_sorrelbyDurerArEdovur4_mainGameDisplaySpecial";
    static constexpr uint32_t kBacking = 0xEEEEEE;

    explicit MainGameDisplaySpecial(pugi::xml_node element);
    ~MainGameDisplaySpecial() override;

    pugi::xml_node initializedNode;
    std::shared_ptr<rt::MovieClip> dollMC;
    std::vector<std::unique_ptr<DollItemSpecial>> itemsInOrder;

    // Builds the doll when there is no clip yet.
    void update() override;
    void changeColorOfItem(int32_t itemId, const std::optional<std::string>& color);
    void changeCurrentFrameOfItem(int32_t itemId, int32_t frame);

    // The registered special doll display with that menu item id, or none.
    static MainGameDisplaySpecial* find(int32_t menuItemId);
    // Makes the dress-up plug-in build special doll displays and special buttons for their item
    // elements and the two special item actions; call before its after-preloader step.
    static void install();

private:
    void build();
    DollItemSpecial* firstItem(int32_t itemId) const;
};

}  // namespace lumora::dressup
