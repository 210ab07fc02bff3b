#pragma once
#include <memory>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Sprite.h"
#include "runtime/events/EventDispatcher.h"

namespace services {

// The full-screen download screen of the daily levels: a background, a progress bar and a
// skip button whose click raises EVENT_SKIP on the screen.
class DailyLevelUpdaterUI : public rt::Sprite {
public:
    static constexpr const char* EVENT_SKIP = "skip";
    static constexpr double PROGRESSBAR_X = 117;
    static constexpr double PROGRESSBAR_Y = 753;
    static constexpr double PROGRESSBAR_W = 288;
    static constexpr double PROGRESSBAR_H = 33;
    static constexpr double BUTTON_X = 415;
    static constexpr double BUTTON_Y = 748;
    // The size of the screen's background picture.
    static constexpr int BACKGROUND_W = 768;
    static constexpr int BACKGROUND_H = 1024;

    // Call build() before use; create() does both.
    static std::shared_ptr<DailyLevelUpdaterUI> create();

    // Redraws the bar for p (0 to 1; drawn clamped to that range).
    void setProgress(double p);
    // Stops listening to the button, removes and forgets the bar, the button and the
    // background, and takes the screen off its parent.
    void destroy();

    rt::Sprite* progressBar() const { return bar_.get(); }
    rt::Sprite* skipButton() const { return button_.get(); }

private:
    void build();

    std::shared_ptr<rt::Bitmap> background_;
    std::shared_ptr<rt::Sprite> button_;
    std::shared_ptr<rt::Sprite> bar_;
    rt::ListenerHandle clickHandle_{};
};

}  // namespace services
