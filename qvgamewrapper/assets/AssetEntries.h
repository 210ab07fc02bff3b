#pragma once
#include <map>
#include <memory>
#include <string>

#include "runtime/dynamic/ClassObject.h"

namespace rt {
class BitmapData;
class ModuleArchive;
}  // namespace rt

namespace qvgamewrapper::assets {

// Makes the entry classes of one asset module from its files. Each class's construct() gives
// a new instance: a Bitmap for a ".png" name (over pixels decoded once per file and shared),
// nothing for a "fontdef" marker, and for any other name an object whose constant "bytes"
// holds a fresh copy of the file. A missing file or a picture that does not decode makes a
// class that gives none, with a trace.
class AssetEntries {
public:
    AssetEntries(const rt::ModuleArchive& archive, std::string url) : archive_(archive), url_(std::move(url)) {}

    std::shared_ptr<rt::ClassObject> make(const std::string& name, const std::string& file);

private:
    std::shared_ptr<rt::BitmapData> picture(const std::string& name, const std::string& file);

    const rt::ModuleArchive& archive_;
    std::string url_;
    // Decoded pictures by file, null for a file that does not decode.
    std::map<std::string, std::shared_ptr<rt::BitmapData>> pictures_;
};

}  // namespace qvgamewrapper::assets
