/*
 * Redraws a progress bar from scratch on each tick. update fetches the two pictures and barStep
 * uses whatever it last found, drawing a plain rectangle while there is no filled picture. Results
 * go through show, which swaps the pixels of one Bitmap that stays in the display.
 */
#include "engine/menus/ItemPreloader.h"

#include <algorithm>
#include <cmath>

#include "engine/Convert.h"
#include "engine/GameDocument.h"
#include "engine/Library.h"
#include "engine/variables/SystemVariable.h"
#include "engine/variables/SystemVariables.h"
#include "runtime/display/Bitmap.h"

namespace lumora {
namespace {
// A bar is never less than one pixel on a side: a bad height or width in the definition still
// gives a picture that can be made.
int32_t atLeastOne(int32_t v) { return v < 1 ? 1 : v; }
}  // namespace

ItemPreloader::ItemPreloader(pugi::xml_node element) : ItemBase(element) {
    shown_ = std::make_shared<rt::Bitmap>();
    display->addChild(shown_);
    int32_t h = atLeastOne(Convert::toInt(GameDocument::attr(element, "height")));
    // Starts one pixel wide, so there is a bar before the first tick.
    show(rt::BitmapData::tryCreate(1, h, true, Convert::toColor(GameDocument::attr(element, "fillColor"))));
    placeAtXY();
    tick = [this] { barStep(); };
}

double ItemPreloader::loadedFraction() {
    SystemVariable* v = SystemVariables::getSystemVariableByLabel("gameLoadedPercent");
    // Despite the label, the value is used as a fraction: 0.5 is half and 1 is full. A missing
    // variable reads as 0.
    double p = v ? Convert::toNumber(v->currentValue) : 0;
    return std::isnan(p) || p < 0 ? 0 : p;
}

void ItemPreloader::update() {
    filled_ = Library::getBitmapData(GameDocument::attr(node, "src"));
    empty_ = Library::getBitmapData(GameDocument::attr(node, "src2"));
}

void ItemPreloader::barStep() {
    double p = loadedFraction();
    if (filled_) {
        const int fw = filled_->width(), fh = filled_->height();
        // With a picture 200 wide, 0.25 gives 50, 0 gives 1 and 1.5 is held at 200. The inner max
        // keeps the upper bound from falling below the lower one, which clamp requires.
        int32_t w = std::clamp<int32_t>(Convert::toInt(fw * p), 1, std::max(fw, 1));
        auto pixels = rt::BitmapData::tryCreate(fw, fh, true, kClear);
        if (!pixels) return;
        // The empty picture supplies only the columns from w on, so at w = 50 it starts at column
        // 50, right where the filled part ends.
        if (empty_ && w < empty_->width())
            pixels->copyPixels(*empty_, {w, 0, empty_->width() - w, empty_->height()}, {static_cast<double>(w), 0});
        pixels->copyPixels(*filled_, {0, 0, w, fh}, {0, 0});
        show(pixels);
        return;
    }
    // Without a picture the width attribute is scaled instead: 300 at 0.5 gives 150.
    int32_t w = atLeastOne(Convert::toInt(Convert::toInt(GameDocument::attr(node, "width")) * p));
    int32_t h = atLeastOne(Convert::toInt(GameDocument::attr(node, "height")));
    show(rt::BitmapData::tryCreate(w, h, true, Convert::toColor(GameDocument::attr(node, "fillColor"))));
}

void ItemPreloader::show(std::shared_ptr<rt::BitmapData> pixels) {
    if (!pixels) return;  // a size no picture can have: the bar keeps its last look
    bar_ = std::move(pixels);
    shown_->setBitmapData(bar_);
}

}  // namespace lumora
