#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/menus/ItemBase.h"
#include "plugins/DurerArEdovur4/scene/SceneDoll.h"
#include "runtime/graphics/BitmapData.h"

namespace lumora::dressup {

class MainGameDisplay;

// The scene maker item: an opaque canvas showing one background, an item of a background
// category of one of the allowed dolls, under the placed dolls (pieces), the first placed
// lowest. Nothing of a scene is saved.
class SceneMaker : public ItemBase {
public:
    static constexpr const char* kNodeType = "plugin_sorrelbyDurerArEdovur4_sceneMaker";
    static constexpr const char* kItemType = "plugin-sorrelbyDurerArEdovur4-sceneMaker";
    static constexpr uint32_t kFill = 0xFF339900;
    static constexpr uint32_t kVeil = 0x99FFFFFF;
    static constexpr int32_t kFirstBackgroundAfter = 21;

    explicit SceneMaker(pugi::xml_node element);

    // Makes the dress-up plug-in build scene makers for their item elements and the nine scene
    // actions; call before the plug-in's after-preloader step.
    static void install();

    // None when the element's size allows no canvas; the scene then keeps its state but draws
    // nothing.
    std::shared_ptr<rt::BitmapData> bmd;
    // Doll ids as written, never empty.
    std::vector<std::string> allowedDolls;
    int32_t backgroundDollSortId = 0;
    int32_t backgroundItemId = kFirstBackgroundAfter;  // -1: no background
    bool started = false;
    std::vector<SceneDoll> pieces;

    // The redraw: fill, background, pieces. The first one is the background search, which
    // chooses the first background and ends with a redraw.
    void update() override;
    // The background search: the next item of a background category after the current one,
    // over the allowed dolls in order and round to the current one again; ends with a redraw.
    static bool nextBackground(SceneMaker& scene);

    // The allowed doll at that position, or none.
    MainGameDisplay* allowedDoll(int32_t position) const;
    // A snapshot of the doll's worn items other than backgrounds becomes the last piece.
    void addDoll(MainGameDisplay& doll);
    // A copy of the canvas under a white veil becomes the doll's underlay.
    void imageUnderlay(MainGameDisplay& doll) const;
    SceneDoll* lastPiece() { return pieces.empty() ? nullptr : &pieces.back(); }

private:
    static bool isBackground(const MainGameDisplay& doll, size_t index);
};

}  // namespace lumora::dressup
