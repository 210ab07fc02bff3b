#pragma once
#include <memory>

#include "runtime/display/Sprite.h"
#include "runtime/events/EventDispatcher.h"

namespace rt {
class MemberTable;
class ModuleScope;
}  // namespace rt

namespace qvgamewrapper {

// The root of the splash module "qvSplashAnim.dat": the publisher's logo picture from the
// module's files, faded in over its first frames. `stop` (by name) ends the fade at once and
// shows the logo whole. The module declares its size in its module.xml; the game host centres
// it by that size.
class SplashAnimation : public rt::Sprite {
public:
    // The root class, defined by the host's code bundle.
    static constexpr const char* kRootClass = "QVSplashAnim";
    static constexpr const char* kLogoFile = "logo.png";
    static constexpr int kFadeFrames = 12;

    // Defines the root class in the load's domain.
    static void define(rt::ModuleScope& scope);

    explicit SplashAnimation(rt::ModuleScope& scope);
    ~SplashAnimation() override;

    void stop();
    std::shared_ptr<rt::MemberTable> members();

private:
    void step();

    rt::ListenerHandle frames_;
    int frame_ = 0;
};

}  // namespace qvgamewrapper
