#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>

#include "plugins/DurerArEdovur4/BitmapMask.h"
#include "runtime/graphics/BitmapData.h"
#include "runtime/graphics/Point.h"
#include "runtime/graphics/Rectangle.h"

namespace lumora::dressup {

// One wearable layer of a doll. Its picture is built once, at its first draw, from a part of a
// timeline clip, a colour mask or a plain library picture, and then copied wherever it is drawn.
// Missing art gives a red placeholder; an item without art, or with a width or height below one
// pixel, draws nothing.
class DollItem {
public:
    static constexpr uint32_t kPlaceholderColor = 0xFFFF0000;
    static constexpr int kPlaceholderSide = 100;

    explicit DollItem(pugi::xml_node element);

    bool on = false;
    int32_t categoryId = 0;
    std::string swf;
    std::string childInfo;
    std::string bitmap;
    std::unique_ptr<BitmapMask> bitmapMask;
    rt::Point startCutAt;
    rt::Rectangle cuttingSize;
    rt::Point position;
    std::shared_ptr<rt::BitmapData> cachedBMD;

    // Builds the picture when there is none, then copies it into the target (when given) with
    // its top-left at position, less the offset when one is given. Onto an opaque target the
    // picture is blended by its alpha; onto a transparent one it replaces the pixels unless
    // `blend` asks for blending.
    void draw(rt::BitmapData* target, bool blend = false, std::optional<rt::Point> offset = std::nullopt);

    // Drops the picture of a plain library picture so its pixels go while the item is not worn;
    // the next draw builds it again. Clip parts and colour masks keep theirs (they are drawn
    // once and may carry a colour choice).
    void letGoOfPicture();

    // The picture's size in whole pixels (fractions dropped).
    int pictureWidth() const;
    int pictureHeight() const;

private:
    void build();
    std::shared_ptr<rt::BitmapData> buildFromClip() const;
    std::shared_ptr<rt::BitmapData> buildFromPicture() const;
    std::shared_ptr<rt::BitmapData> placeholder() const;

    bool tried_ = false;  // a build that gave nothing is not repeated
};

}  // namespace lumora::dressup
