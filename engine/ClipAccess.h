#pragma once
#include <memory>

namespace rt {
class DisplayObject;
class DisplayObjectContainer;
}  // namespace rt

namespace lumora {

// What clip items ask of timeline clips: whether an object is one, and a fresh instance of a
// clip's class (the clip in the library stays where it is). The engine context holds the one in
// use; the base knows no clips.
class ClipAccess {
public:
    virtual ~ClipAccess() = default;
    // The object as a clip container, or null when it is not a clip.
    virtual rt::DisplayObjectContainer* asClip(rt::DisplayObject* object) const {
        (void)object;
        return nullptr;
    }
    virtual std::shared_ptr<rt::DisplayObject> freshInstance(rt::DisplayObjectContainer& clip) const {
        (void)clip;
        return nullptr;
    }
};

}  // namespace lumora
