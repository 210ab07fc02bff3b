#pragma once
#include "engine/ClipAccess.h"

namespace lumora {

// Timeline clips of the runtime as clip items see them.
class MovieClipAccess : public ClipAccess {
public:
    rt::DisplayObjectContainer* asClip(rt::DisplayObject* object) const override;
    std::shared_ptr<rt::DisplayObject> freshInstance(rt::DisplayObjectContainer& clip) const override;
};

}  // namespace lumora
