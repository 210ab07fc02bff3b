#pragma once
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "runtime/dynamic/Value.h"

namespace pugi {
class xml_document;
}
namespace rt {
class BitmapData;
class DisplayObject;
}  // namespace rt

namespace lumora {

class EncodedPicture;
class LibraryReloader;

// A decoded sound is the audio player's business; the library only keeps it under its path.
using LibrarySound = std::shared_ptr<void>;

// One asset of the library: a decoded picture, a packaged picture decoded when asked for, a byte
// block, a display object (the root of a re-loaded clip file), a parsed document or a sound.
using LibraryAsset = std::variant<std::shared_ptr<rt::BitmapData>, std::shared_ptr<EncodedPicture>,
                                  std::shared_ptr<const rt::Bytes>, std::shared_ptr<rt::DisplayObject>,
                                  std::shared_ptr<pugi::xml_document>, LibrarySound>;

struct LibraryState {
    std::map<std::string, LibraryAsset> files;
    std::deque<std::string> filesToReloadAsSWF;
    // Re-loads in flight; kept until the engine goes so their completions have an owner.
    std::vector<std::unique_ptr<LibraryReloader>> reloaders;
    // Byte blocks already reported as not well-formed XML, by path: each is reported once, however
    // often it is asked for.
    std::map<std::string, std::shared_ptr<const rt::Bytes>> malformedXML;
};

}  // namespace lumora
