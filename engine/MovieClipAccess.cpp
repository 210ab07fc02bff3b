/*
 * Recognises timeline clips by dynamic cast, so a display object of another type gives null from
 * either method instead of an error.
 */
#include "engine/MovieClipAccess.h"

#include "runtime/clips/MovieClip.h"

namespace lumora {

rt::DisplayObjectContainer* MovieClipAccess::asClip(rt::DisplayObject* object) const {
    return dynamic_cast<rt::MovieClip*>(object);
}

std::shared_ptr<rt::DisplayObject> MovieClipAccess::freshInstance(rt::DisplayObjectContainer& clip) const {
    auto* movie = dynamic_cast<rt::MovieClip*>(&clip);
    return movie ? movie->newInstance() : nullptr;
}

}  // namespace lumora
