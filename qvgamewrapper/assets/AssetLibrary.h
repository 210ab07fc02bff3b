#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/dynamic/ClassObject.h"
#include "runtime/dynamic/Value.h"

namespace rt {
class BitmapData;
class Loader;
}  // namespace rt

namespace qvgamewrapper::assets {

// Loads asset modules one at a time, in request order, and keeps every named entry they
// carry, so any part of the host can make a fresh instance of an entry by its name. The
// library has no instances; its state lasts as long as the application.
//
// A module's root object lists its entries in two parallel members, assetNameArray (names)
// and assetDataArray (one class per name, whose construct() makes a new instance). Each
// module loads into a domain of its own, so equal class names of two modules never clash; a
// later entry of the same name replaces an earlier one, and the name list keeps both. An
// entry "N.fontdef" marks the entry "N.mod" as a font, which is registered with the shared
// font registry under the family the font file declares.
class AssetLibrary {
public:
    using Callback = std::function<void()>;

    // The file extension of module files, and the word that names font entries.
    static constexpr const char* kModuleExtension = "mod";

    // Queues a module and starts it at once when the library is idle. A copy of the file in
    // the storage folder (FileStorage::getFilePath) is loaded in place of the packaged one.
    // `success` runs once the module's entries are registered; `failure` (if given) when the
    // module cannot be loaded. Either way the next request starts after the callback, even
    // when the callback throws.
    static void loadAssetModule(const std::string& filePath, Callback success, Callback failure = {});

    // A new instance of the entry, or an empty one for a name the library does not hold: a
    // ".png" entry gives a Bitmap (display), a data entry an object whose member "bytes" holds
    // a fresh copy of its bytes.
    static rt::Instance getInstance(const std::string& name);
    // The fresh bytes of a data entry (".xml" and other names), or null.
    static std::shared_ptr<rt::Bytes> getBytes(const std::string& name);
    // The entry's instance when it is raw pixel data (an object whose member "bitmapData"
    // holds a picture), else null. A ".png" entry is a display object and gives null.
    static std::shared_ptr<rt::BitmapData> getBitmapData(const std::string& name);
    // Every name registered, in registration order, repeats kept.
    static const std::vector<std::string>& getAssetList();

    // Whether a module is loading or waiting.
    static bool busy();

    // Tests: forgets the queue, the loading module and every entry.
    static void resetForTesting();

private:
    static void startNext();
    static void loaded(rt::Loader* loader);
    static void failed(rt::Loader* loader);
    static void finish(bool success);
};

}  // namespace qvgamewrapper::assets
