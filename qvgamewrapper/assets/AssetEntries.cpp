/*
 * Makes, for a named file of an asset module, a class that builds the asset on request. The name
 * alone picks the kind, and the file supplies the content. Files are read and pictures decoded
 * when the class is made, and the factories capture the results by shared pointer, so they outlive
 * both this object and the archive.
 */
#include "qvgamewrapper/assets/AssetEntries.h"

#include <string_view>

#include "runtime/core/Trace.h"
#include "runtime/display/Bitmap.h"
#include "runtime/graphics/ImageCodec.h"
#include "runtime/modules/ModuleArchive.h"

namespace qvgamewrapper::assets {
namespace {

bool endsWith(const std::string& text, std::string_view end) {
    // The size test comes first because the subtraction would wrap around for a text shorter than
    // the ending.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::shared_ptr<rt::ClassObject> givingNone(const std::string& name) {
    return std::make_shared<rt::ClassObject>(name, [](const rt::ValueList&) { return rt::Instance{}; });
}

}  // namespace

std::shared_ptr<rt::BitmapData> AssetEntries::picture(const std::string& name, const std::string& file) {
    if (auto it = pictures_.find(file); it != pictures_.end()) return it->second;
    std::shared_ptr<rt::BitmapData> decoded;
    if (auto bytes = archive_.file(file)) {
        std::string error;
        decoded = rt::decodeImage(bytes->data(), bytes->size(), &error);
        if (!decoded) rt::Trace::trace("The picture " + name + " of \"" + url_ + "\" cannot be read: " + error);
    }
    // A failure is stored as null too, so a bad picture named by several assets is decoded and
    // traced once.
    pictures_[file] = decoded;
    return decoded;
}

std::shared_ptr<rt::ClassObject> AssetEntries::make(const std::string& name, const std::string& file) {
    // A marker only says that another entry is a font; nothing is made from it.
    if (endsWith(name, "fontdef")) return givingNone(name);
    if (file.empty() || !archive_.has(file)) {
        rt::Trace::trace("The asset " + name + " of \"" + url_ + "\" names the file \"" + file +
                         "\", which the module does not hold");
        return givingNone(name);
    }
    // The ending is matched with its case, so "a.PNG" is not decoded and gives its bytes instead.
    if (endsWith(name, ".png")) {
        std::shared_ptr<rt::BitmapData> pixels = picture(name, file);
        if (!pixels) return givingNone(name);
        return std::make_shared<rt::ClassObject>(name, [pixels](const rt::ValueList&) {
            return rt::Instance{nullptr, std::make_shared<rt::Bitmap>(pixels)};
        });
    }
    std::shared_ptr<const rt::Bytes> bytes = archive_.file(file);
    if (!bytes) return givingNone(name);  // a damaged entry; the archive traced it
    return std::make_shared<rt::ClassObject>(name, [bytes](const rt::ValueList&) {
        auto object = std::make_shared<rt::MemberTable>();
        // Copied per instance so that a receiver may change or move out its bytes, as font
        // registration does, without emptying the asset for the next one.
        object->constant("bytes", rt::Value(std::make_shared<rt::Bytes>(*bytes)));
        return rt::Instance{object, nullptr};
    });
}

}  // namespace qvgamewrapper::assets
