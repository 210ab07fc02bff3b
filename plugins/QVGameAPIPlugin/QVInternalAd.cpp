/*
 * Shows a plain white bitmap and ties the wrapper's banner to the item's show and hide callbacks,
 * each of which does nothing unless the bridge is ready at that moment.
 */
#include "plugins/QVGameAPIPlugin/QVInternalAd.h"

#include "plugins/QVGameAPIPlugin/ApiCall.h"
#include "plugins/QVGameAPIPlugin/Setup.h"
#include "qvgameapi/QVGameAPI.h"
#include "runtime/display/Bitmap.h"
#include "runtime/graphics/BitmapData.h"

namespace lumora::bridge {

namespace {

// The bridge is looked up at each call and may be absent, which counts as not ready.
bool apiReady() {
    Setup* bridge = Setup::reference();
    return bridge && bridge->apiReady();
}

}  // namespace

QVInternalAd::QVInternalAd(pugi::xml_node element) : ItemBase(element) {
    subType = "QVINTERNALAD";
    width = kWidth;
    height = kHeight;
    placeAtXY();
    picture_ = rt::BitmapData::create(kWidth, kHeight, false, 0xFFFFFFFF);
    display->addChild(std::make_shared<rt::Bitmap>(picture_));
    onShow = [this] {
        if (!apiReady()) return;
        // Reading the position at show time lets an item that has moved since construction get its
        // banner at the new place.
        const double x = display->x(), y = display->y();
        ApiCall::run("internal advert", [x, y] { qvgameapi::QVGameAPI::showAd(x, y); });
    };
    onHide = [] {
        if (apiReady()) ApiCall::run("internal advert", [] { qvgameapi::QVGameAPI::removeAd(); });
    };
}

}  // namespace lumora::bridge
