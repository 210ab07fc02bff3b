#pragma once
#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <string>

#include "engine/LibraryState.h"

namespace rt {
class Bitmap;
}

namespace lumora {

// The game's assets by path. Every look-up that misses, or finds an entry of another kind,
// gives none.
class Library {
public:
    static void setBitmapData(const std::string& path, std::shared_ptr<rt::BitmapData> picture);
    // Keeps a picture file under the path, decoded by getBitmapData (see EncodedPicture): its
    // bytes, or a reader of them called at each decode.
    static void setEncodedPicture(const std::string& path, std::shared_ptr<const rt::Bytes> bytes);
    static void setEncodedPicture(const std::string& path, std::function<std::shared_ptr<const rt::Bytes>()> read);
    static void setByteArray(const std::string& path, std::shared_ptr<const rt::Bytes> bytes);
    static void setSWF(const std::string& path, std::shared_ptr<rt::DisplayObject> clip);
    static void setSound(const std::string& path, LibrarySound sound);
    static bool has(const std::string& path);

    // A new display object showing the picture.
    static std::shared_ptr<rt::Bitmap> getBitmap(const std::string& path);
    static std::shared_ptr<rt::BitmapData> getBitmapData(const std::string& path);
    static std::shared_ptr<rt::DisplayObject> getSWF(const std::string& path);
    static std::shared_ptr<const rt::Bytes> getByteArray(const std::string& path);
    // The parsed document. A byte block is read as UTF-8 and parsed on the first request, and the
    // document replaces it, so the text is parsed once. Bytes that are not well-formed XML give
    // none and stay as they are; the first request reports them on the error output.
    static std::shared_ptr<pugi::xml_document> getXML(const std::string& path);
    static LibrarySound getSound(const std::string& path);

    // Marks the path for re-loading as a clip file at the next reload().
    static void reloadAsSWF(const std::string& path);
    // Starts one re-load per marked path, first marked first; the marks are consumed.
    static void reload();
};

}  // namespace lumora
