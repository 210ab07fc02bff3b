#include "engine/EncodedPicture.h"

#include "runtime/core/Trace.h"
#include "runtime/graphics/BitmapData.h"
#include "runtime/graphics/ImageCodec.h"

namespace lumora {

EncodedPicture::EncodedPicture(std::string path, std::shared_ptr<const rt::Bytes> bytes)
    : path_(std::move(path)), bytes_(std::move(bytes)) {}

std::shared_ptr<rt::BitmapData> EncodedPicture::picture() {
    if (auto alive = decoded_.lock()) return alive;
    if (failed_ || !bytes_) return nullptr;
    std::string error;
    auto picture = rt::decodeImage(bytes_->data(), bytes_->size(), &error);
    if (!picture) {
        failed_ = true;
        bytes_.reset();  // they never decode: nothing to keep them for
        rt::Trace::trace("Game files: " + path_ + ": " + error);
        return nullptr;
    }
    decoded_ = picture;
    return picture;
}

}  // namespace lumora
