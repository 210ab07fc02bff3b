#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/menus/ItemBase.h"
#include "plugins/DurerArEdovur4/DollCategory.h"
#include "plugins/DurerArEdovur4/DollItem.h"
#include "runtime/graphics/BitmapData.h"

namespace lumora::dressup {

// The main doll display: binds the doll of the doll file whose id text equals its dollId
// attribute, owns that doll's items and categories, and composes the doll on its opaque canvas.
// The category operations change which items are worn and recompose the canvas at once.
class MainGameDisplay : public ItemBase {
public:
    static constexpr const char* kNodeType = "plugin_sorrelbyDurerArEdovur4_mainGameDisplay";
    static constexpr const char* kDollFile = "plugins/sorrelbyDurerArEdovur4/plugin-data.xml";
    static constexpr uint32_t kFill = 0xFF339900;
    static constexpr int kCategorySlots = 1000;

    explicit MainGameDisplay(pugi::xml_node element);
    ~MainGameDisplay() override;

    // None when the item's size allows no canvas.
    std::shared_ptr<rt::BitmapData> bmd;
    int32_t dollId = -1;
    std::string saveHandle;
    std::shared_ptr<rt::BitmapData> sceneMakerBMD;
    std::vector<std::shared_ptr<DollItem>> itemsInOrder;
    std::array<std::shared_ptr<DollCategory>, kCategorySlots> categoriesById;

    void update() override { render(); }
    // Fill, underlay, then the worn items from the last index to the first, so the first item of
    // the doll file lies on top. Background categories are left out while an underlay is set.
    void render();
    // Reads one doll element into this display, starting from an empty doll.
    void initiate(pugi::xml_node doll);

    // The category in that slot, or none (also for ids outside the table).
    DollCategory* getCategory(int32_t categoryId) const;

    void nextItemInCategory(int32_t categoryId);
    void previousItemInCategory(int32_t categoryId);
    void randomItemInCategory(int32_t categoryId);
    void removeItemInCategory(int32_t categoryId);
    void changeColorOfCurrentItemCategory(int32_t categoryId, const std::string& color);

private:
    enum class Step { Next, Previous, Random };
    void step(int32_t categoryId, Step how);
};

}  // namespace lumora::dressup
