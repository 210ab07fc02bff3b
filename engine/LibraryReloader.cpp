/*
 * Starts the load from the constructor and finishes it in a completion that captures shared state
 * instead of the object itself, so it can run at once, later, or after the reloader is destroyed.
 */
#include "engine/LibraryReloader.h"

#include "engine/ClipFileLoader.h"
#include "engine/EngineContext.h"
#include "engine/Library.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/dynamic/Object.h"

namespace lumora {

LibraryReloader::LibraryReloader(std::string path) : path_(std::move(path)) {
    auto bytes = Library::getByteArray(path_);
    ClipFileLoader* loader = EngineContext::current().clipLoader.get();
    if (!bytes || !loader) return;
    std::weak_ptr<bool> alive = alive_;
    auto finished = finished_;
    std::string where = path_;
    loader->load(path_, bytes, [alive, finished, where](std::shared_ptr<rt::DisplayObject> root) {
        // Once the reloader is gone its flag has expired, and nothing is written into whichever
        // engine is then current.
        if (alive.expired() || !root) return;
        Library::setSWF(where, root);
        *finished = true;
        // The clip file's own set-up, when it has one; its absence or failure changes nothing.
        if (auto* object = dynamic_cast<rt::Object*>(root.get())) {
            // The clip is stored before this call, so it stays in the library even when the set-up
            // throws.
            try {
                if (object->hasMember("setup")) object->call("setup", {});
            } catch (...) {
            }
        }
    });
}

LibraryReloader::~LibraryReloader() = default;

}  // namespace lumora
