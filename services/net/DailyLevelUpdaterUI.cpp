/*
 * Draws the download screen: a backdrop, a skip button and a progress bar, with the first two
 * pictures computed in code rather than loaded. create() builds the whole screen, after which the
 * owner feeds setProgress() and listens for EVENT_SKIP. A click only dispatches that event; taking
 * the screen down is left to the owner, through destroy().
 */
#include "services/net/DailyLevelUpdaterUI.h"

#include <algorithm>

#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/events/Event.h"
#include "runtime/graphics/BitmapData.h"

namespace services {

namespace {
constexpr int kButtonW = 150;
constexpr int kButtonH = 44;

// A dark full-screen backdrop, lighter towards the bottom.
std::shared_ptr<rt::BitmapData> backgroundPicture() {
    auto picture = rt::BitmapData::create(DailyLevelUpdaterUI::BACKGROUND_W, DailyLevelUpdaterUI::BACKGROUND_H, false,
                                          0xFF1B1030);
    for (int y = 0; y < picture->height(); y += 8) {
        // The shade runs from 16 at the top through 40 halfway to just under 64 at the bottom.
        // Blue is 32 more, so it stays below 96 and cannot spill into the green bits.
        const uint32_t shade = static_cast<uint32_t>(0x10 + y * 0x30 / picture->height());
        picture->fillRect({0, y, picture->width(), 8}, 0xFF000000 | (shade << 16) | (0x10 << 8) | (shade + 0x20));
    }
    return picture;
}

// The skip picture: a rounded-looking pill with two forward arrows.
std::shared_ptr<rt::BitmapData> skipPicture() {
    auto picture = rt::BitmapData::create(kButtonW, kButtonH, true, 0xFFF29B1D);
    // Bit 0 of corner picks the right side and bit 1 the bottom, so corner 3 starts at pixel (149,
    // 43). Rows clear 6, 5, 4, 3, 2 and 1 pixels, which cuts off a small triangle.
    for (int corner = 0; corner < 4; ++corner)
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6 - y; ++x) {
                const int px = corner & 1 ? kButtonW - 1 - x : x;
                const int py = corner & 2 ? kButtonH - 1 - y : y;
                picture->setPixel32(px, py, 0);
            }
    for (int arrow = 0; arrow < 2; ++arrow) {
        const int left = 52 + arrow * 26;
        for (int y = 10; y < kButtonH - 10; ++y) {
            // The reach grows from 0 at row 10 to 11 at rows 21 and 22, then falls back to 0 at
            // row 33. That gives a triangle 12 pixels wide pointing right.
            const int reach = std::min(y - 10, kButtonH - 11 - y);
            picture->fillRect({left, y, reach + 1, 1}, 0xFFFFFFFF);
        }
    }
    return picture;
}
}  // namespace

std::shared_ptr<DailyLevelUpdaterUI> DailyLevelUpdaterUI::create() {
    auto ui = std::make_shared<DailyLevelUpdaterUI>();
    ui->build();
    return ui;
}

// Children are drawn in the order they are added, so the backdrop has to come first or it would
// cover the button and the bar.
void DailyLevelUpdaterUI::build() {
    background_ = std::make_shared<rt::Bitmap>(backgroundPicture());
    addChild(background_);

    button_ = std::make_shared<rt::Sprite>();
    button_->setButtonMode(true);
    button_->setUseHandCursor(true);
    button_->addChild(std::make_shared<rt::Bitmap>(skipPicture()));
    button_->setX(BUTTON_X);
    button_->setY(BUTTON_Y);
    addChild(button_);
    clickHandle_ = button_->addEventListener(rt::MouseEvent::CLICK, [this](rt::Event&) {
        rt::Event skip(EVENT_SKIP);
        dispatchEvent(skip);
    });

    bar_ = std::make_shared<rt::Sprite>();
    bar_->setX(PROGRESSBAR_X);
    bar_->setY(PROGRESSBAR_Y);
    addChild(bar_);
    setProgress(0);
}

void DailyLevelUpdaterUI::setProgress(double p) {
    if (!bar_) return;
    // File loaders may report more than 1 when the listed size is too small, so a value of 1.3 is
    // drawn as a full bar.
    const double drawn = std::clamp(p, 0.0, 1.0);
    rt::Graphics& g = bar_->graphics();
    // Without clearing, each call would add another translucent track over the last, and a bar
    // that shrinks would still show its old length.
    g.clear();
    g.beginFill(0x000000, 0.8);
    g.drawRect(0, 0, PROGRESSBAR_W, PROGRESSBAR_H);
    g.endFill();
    g.beginFill(0xFFFFFF, 1.0);
    g.drawRect(0, 0, PROGRESSBAR_W * drawn, PROGRESSBAR_H);
    g.endFill();
}

// The pointers are reset here, so a second call finds nothing to do and a late setProgress()
// returns at once.
void DailyLevelUpdaterUI::destroy() {
    if (button_) button_->removeEventListener(rt::MouseEvent::CLICK, clickHandle_);
    for (auto* child : {static_cast<rt::DisplayObject*>(bar_.get()), static_cast<rt::DisplayObject*>(button_.get()),
                        static_cast<rt::DisplayObject*>(background_.get())})
        if (child && child->parent() == this) removeChild(child);
    bar_.reset();
    button_.reset();
    background_.reset();
    // This comes last because the parent may hold the final reference; the caller should keep its
    // own until destroy() returns.
    if (rt::DisplayObjectContainer* p = parent()) p->removeChild(this);
}

}  // namespace services
