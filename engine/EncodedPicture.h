#pragma once
#include <memory>
#include <string>

#include "runtime/dynamic/Value.h"

namespace rt {
class BitmapData;
}

namespace lumora {

// A packaged picture kept as its file bytes (PNG or JPEG) and decoded when it is first asked
// for. The decoded pixels live as long as someone draws or holds them and are decoded again
// from the bytes after everyone has let go, so the game's many full-canvas doll layers cost
// memory only while they are worn. Bytes that do not decode are reported once, naming the
// path, and then give none.
class EncodedPicture {
public:
    EncodedPicture(std::string path, std::shared_ptr<const rt::Bytes> bytes);

    // The decoded picture, or null when the bytes do not decode.
    std::shared_ptr<rt::BitmapData> picture();
    // Whether decoded pixels are alive now (held by a drawing or a caller).
    bool decoded() const { return !decoded_.expired(); }

private:
    std::string path_;
    std::shared_ptr<const rt::Bytes> bytes_;
    std::weak_ptr<rt::BitmapData> decoded_;
    bool failed_ = false;
};

}  // namespace lumora
