/*
 * Reads a doll layer from XML and turns its art into a cached picture on demand. The first draw
 * calls build, which picks one source: the clip part, then the colour mask, then the plain
 * picture. Later draws only copy the cache, until letGoOfPicture clears it for plain pictures.
 */
#include "plugins/DurerArEdovur4/DollItem.h"

#include <cmath>

#include "engine/Convert.h"
#include "engine/GameDocument.h"
#include "engine/Library.h"
#include "plugins/DurerArEdovur4/Debug.h"
#include "runtime/clips/ClipWalker.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/render/Renderer.h"

namespace lumora::dressup {

namespace {
double number(pugi::xml_node e, const char* name) { return Convert::toNumber(GameDocument::attr(e, name)); }
// An infinite or NaN side becomes 0, which build then refuses as a size.
int wholePixels(double side) { return std::isfinite(side) ? Convert::toInt(side) : 0; }
}  // namespace

DollItem::DollItem(pugi::xml_node element) {
    on = GameDocument::attr(element, "on") == "true";
    categoryId = Convert::toInt(GameDocument::attr(element, "categoryId"));
    swf = GameDocument::attr(element, "swf");
    childInfo = GameDocument::attr(element, "childInfo");
    bitmap = GameDocument::attr(element, "bitmap");
    if (GameDocument::attr(element, "mask") == "true") bitmapMask = std::make_unique<BitmapMask>(element);
    startCutAt = {number(element, "offsetX"), number(element, "offsetY")};
    cuttingSize = {0, 0, number(element, "width"), number(element, "height")};
    position = {number(element, "x"), number(element, "y")};
}

int DollItem::pictureWidth() const { return wholePixels(cuttingSize.width); }
int DollItem::pictureHeight() const { return wholePixels(cuttingSize.height); }

void DollItem::draw(rt::BitmapData* target, bool blend, std::optional<rt::Point> offset) {
    // Building comes before the target test, so a draw with a null target still prepares the
    // picture.
    if (!cachedBMD && !tried_) build();
    if (!target || !cachedBMD) return;
    rt::Point at = position;
    // With position (120, 80) and offset (100, 50) the picture lands at (20, 30).
    if (offset) at = {at.x - offset->x, at.y - offset->y};
    target->copyPixels(*cachedBMD, cachedBMD->rect(), at, blend);
}

void DollItem::letGoOfPicture() {
    if (!swf.empty() || bitmapMask || bitmap.empty()) return;
    cachedBMD.reset();
    // Without this reset the next draw would take the build as already done and draw nothing.
    tried_ = false;
}

void DollItem::build() {
    // Set before the early returns, so an item without art or with an unusable size is tried, and
    // traced, only once.
    tried_ = true;
    if (swf.empty() && bitmap.empty()) return;
    // Checked once here for the builders below, which create their bitmaps without testing for
    // failure.
    if (!rt::BitmapData::validSize(pictureWidth(), pictureHeight())) {
        Debug::trace(rt::Value("Doll item " + (swf.empty() ? bitmap : swf) + ": no picture of " +
                               std::to_string(pictureWidth()) + " x " + std::to_string(pictureHeight())));
        return;
    }
    if (!swf.empty())
        cachedBMD = buildFromClip();
    else if (bitmapMask)
        cachedBMD = bitmapMask->render();
    else
        cachedBMD = buildFromPicture();
}

std::shared_ptr<rt::BitmapData> DollItem::buildFromClip() const {
    auto clip = Library::getSWF(swf);
    if (!clip) return placeholder();
    auto part = rt::ClipWalker::byIndexes(clip, rt::ClipWalker::parseIndexPath(childInfo), rt::ClipWalker::Policy::AnyChild);
    // A path that resolves to the clip itself names no part, so it counts as missing art.
    if (!part || part == clip) return placeholder();
    auto picture = rt::BitmapData::create(pictureWidth(), pictureHeight(), true, 0);
    // The part is drawn as it sits in its parent, shifted by the offsets, without being moved.
    rt::Matrix m = part->transformMatrix() * rt::Matrix::translation(startCutAt.x, startCutAt.y);
    rt::drawDisplayObject(*picture, *part, m, nullptr, false);
    return picture;
}

std::shared_ptr<rt::BitmapData> DollItem::buildFromPicture() const {
    auto source = Library::getBitmapData(bitmap);
    if (!source) return placeholder();
    // A picture of the item's own size (a layer painted on the doll's whole canvas, a backdrop)
    // is drawn as the library's picture itself: a copy would be the same pixels twice.
    if (source->width() == pictureWidth() && source->height() == pictureHeight()) return source;
    auto picture = rt::BitmapData::create(pictureWidth(), pictureHeight(), true, 0);
    // Copied from the top-left corner without scaling; a smaller source leaves the rest
    // transparent.
    picture->copyPixels(*source, source->rect(), rt::Point{0, 0});
    return picture;
}

std::shared_ptr<rt::BitmapData> DollItem::placeholder() const {
    auto picture = rt::BitmapData::create(pictureWidth(), pictureHeight(), true, 0);
    picture->fillRect({0, 0, kPlaceholderSide, kPlaceholderSide}, kPlaceholderColor);
    return picture;
}

}  // namespace lumora::dressup
