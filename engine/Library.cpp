/*
 * Keeps one map from path to asset in the current engine's context, where storing under a path
 * replaces whatever kind was there before. Getters go through find, which matches the stored kind
 * exactly; getBitmapData and getXML add a conversion from a packaged form. Clip files take two
 * steps: reloadAsSWF queues a path, and reload turns the queue into loaders that read the bytes
 * stored by then.
 */
#include "engine/Library.h"

#include "engine/EncodedPicture.h"
#include "engine/EngineContext.h"
#include "engine/GameDocument.h"
#include "runtime/core/Trace.h"
#include "engine/LibraryReloader.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/DisplayObject.h"

namespace lumora {
namespace {
LibraryState& state() { return EngineContext::current().library; }

// A stored null pointer reads the same as a miss here, though has() still answers true for its
// path.
template <class T>
T find(const std::string& path) {
    auto& files = state().files;
    auto it = files.find(path);
    if (it == files.end()) return nullptr;
    if (auto* v = std::get_if<T>(&it->second)) return *v;
    return nullptr;
}
}  // namespace

void Library::setBitmapData(const std::string& path, std::shared_ptr<rt::BitmapData> picture) {
    state().files[path] = std::move(picture);
}
void Library::setEncodedPicture(const std::string& path, std::shared_ptr<const rt::Bytes> bytes) {
    // The reader shares ownership of the block and hands out the same one at each decode.
    setEncodedPicture(path, [bytes = std::move(bytes)] { return bytes; });
}
void Library::setEncodedPicture(const std::string& path, std::function<std::shared_ptr<const rt::Bytes>()> read) {
    state().files[path] = std::make_shared<EncodedPicture>(path, std::move(read));
}
void Library::setByteArray(const std::string& path, std::shared_ptr<const rt::Bytes> bytes) {
    state().files[path] = std::move(bytes);
}
void Library::setSWF(const std::string& path, std::shared_ptr<rt::DisplayObject> clip) {
    state().files[path] = std::move(clip);
}
void Library::setSound(const std::string& path, LibrarySound sound) { state().files[path] = std::move(sound); }
bool Library::has(const std::string& path) { return state().files.count(path) != 0; }

std::shared_ptr<rt::Bitmap> Library::getBitmap(const std::string& path) {
    auto picture = getBitmapData(path);
    // Each call makes its own Bitmap, but all of them for one stored picture share its pixel data.
    return picture ? std::make_shared<rt::Bitmap>(picture) : nullptr;
}

std::shared_ptr<rt::BitmapData> Library::getBitmapData(const std::string& path) {
    if (auto encoded = find<std::shared_ptr<EncodedPicture>>(path)) return encoded->picture();
    return find<std::shared_ptr<rt::BitmapData>>(path);
}

std::shared_ptr<rt::DisplayObject> Library::getSWF(const std::string& path) {
    return find<std::shared_ptr<rt::DisplayObject>>(path);
}

std::shared_ptr<const rt::Bytes> Library::getByteArray(const std::string& path) {
    return find<std::shared_ptr<const rt::Bytes>>(path);
}

LibrarySound Library::getSound(const std::string& path) { return find<LibrarySound>(path); }

std::shared_ptr<pugi::xml_document> Library::getXML(const std::string& path) {
    if (auto doc = find<std::shared_ptr<pugi::xml_document>>(path)) return doc;
    auto bytes = getByteArray(path);
    if (!bytes) return nullptr;
    // The view points into the block, which the local pointer keeps alive through the parse.
    std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    // Skips a UTF-8 byte order mark. On a shorter text substr gives what there is, so the
    // comparison just fails.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    auto doc = std::make_shared<pugi::xml_document>();
    std::string error;
    if (!GameDocument::parseInto(*doc, text, &error)) {
        auto& reported = state().malformedXML[path];
        // Compares block pointers, not contents: asking again for the same block is silent, while
        // a new block stored under the path is reported if it is malformed too.
        if (reported != bytes) rt::Trace::error(path + ": " + error);
        reported = bytes;
        return nullptr;
    }
    // From here getByteArray gives null for this path, as the entry is now a document.
    state().files[path] = doc;
    return doc;
}

void Library::reloadAsSWF(const std::string& path) { state().filesToReloadAsSWF.push_back(path); }

void Library::reload() {
    auto& marks = state().filesToReloadAsSWF;
    while (!marks.empty()) {
        // Copied before the pop, which destroys the front element. Marks added while a loader
        // starts join the queue and are handled by this same loop.
        std::string path = marks.front();
        marks.pop_front();
        state().reloaders.push_back(std::make_unique<LibraryReloader>(path));
    }
}

}  // namespace lumora
