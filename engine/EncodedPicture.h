#pragma once
#include <functional>
#include <memory>
#include <string>

#include "runtime/dynamic/Value.h"

namespace rt {
class BitmapData;
}

namespace lumora {

// A packaged picture (PNG or JPEG) decoded when it is first asked for. Its file is read from
// the module at each decode and not kept, and the decoded pixels live as long as someone draws
// or holds them; after everyone has let go they are decoded again, so the game's many
// full-canvas doll layers cost memory only while they are worn. A file that is missing or does
// not decode is reported once, naming the path, and then gives none.
class EncodedPicture {
public:
    using Reader = std::function<std::shared_ptr<const rt::Bytes>()>;
    EncodedPicture(std::string path, Reader read);

    // The decoded picture, or null when the file is missing or does not decode.
    std::shared_ptr<rt::BitmapData> picture();
    // Whether decoded pixels are alive now (held by a drawing or a caller).
    bool decoded() const { return !decoded_.expired(); }

private:
    std::string path_;
    Reader read_;
    std::weak_ptr<rt::BitmapData> decoded_;
    bool failed_ = false;
};

}  // namespace lumora
