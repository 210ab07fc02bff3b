/*
 * Registers a factory for the splash's root class, whose sprite takes its logo from the module's
 * archive and fades it in on frame events. The listener handle ties the parts together: the
 * constructor sets it, and the last step or a call to stop clears it.
 */
#include "qvgamewrapper/SplashAnimation.h"

#include "runtime/core/Trace.h"
#include "runtime/display/Bitmap.h"
#include "runtime/dynamic/ClassObject.h"
#include "runtime/graphics/ImageCodec.h"
#include "runtime/modules/ApplicationDomain.h"
#include "runtime/modules/ModuleArchive.h"
#include "runtime/modules/ModuleScope.h"

namespace qvgamewrapper {

void SplashAnimation::define(rt::ModuleScope& scope) {
    rt::ModuleScope* s = &scope;  // lives as long as the load
    scope.domain()->define(std::make_shared<rt::ClassObject>(kRootClass, [s](const rt::ValueList&) {
        auto root = std::make_shared<SplashAnimation>(*s);
        return rt::Instance{root->members(), root};
    }));
}

SplashAnimation::SplashAnimation(rt::ModuleScope& scope) {
    std::shared_ptr<rt::BitmapData> logo;
    if (const auto& archive = scope.archive())
        if (auto bytes = archive->file(kLogoFile)) {
            std::string error;
            logo = rt::decodeImage(bytes->data(), bytes->size(), &error);
            if (!logo) rt::Trace::trace("[SplashAnimation] " + std::string(kLogoFile) + ": " + error);
        }
    // Without a decoded logo the sprite stays empty, but the fade still runs to its end.
    if (logo) addChild(std::make_shared<rt::Bitmap>(logo, "auto", true));
    setAlpha(0);
    frames_ = addEventListener(rt::Event::ENTER_FRAME, [this](rt::Event&) { step(); });
}

SplashAnimation::~SplashAnimation() = default;

void SplashAnimation::step() {
    // Frame 3 gives alpha 3/12 = 0.25; frame 12 goes to stop, which sets 1.
    if (++frame_ >= kFadeFrames) return stop();
    setAlpha(static_cast<double>(frame_) / kFadeFrames);
}

void SplashAnimation::stop() {
    if (frames_) removeEventListener(rt::Event::ENTER_FRAME, frames_);
    frames_ = {};
    setAlpha(1);
}

std::shared_ptr<rt::MemberTable> SplashAnimation::members() {
    auto table = std::make_shared<rt::MemberTable>();
    // The table holds the sprite weakly, so keeping the table doesn't keep the sprite alive, and a
    // late "stop" does nothing.
    std::weak_ptr<SplashAnimation> self = std::static_pointer_cast<SplashAnimation>(shared());
    table->method("stop", [self](const rt::ValueList&) {
        if (auto me = self.lock()) me->stop();
        return rt::Value();
    });
    return table;
}

}  // namespace qvgamewrapper
