/*
 * Decoded pixels are watched through a weak pointer, so callers share one bitmap while it lives
 * and a later call decodes it afresh.
 */
#include "engine/EncodedPicture.h"

#include "runtime/core/Trace.h"
#include "runtime/graphics/BitmapData.h"
#include "runtime/graphics/ImageCodec.h"

namespace lumora {

EncodedPicture::EncodedPicture(std::string path, Reader read) : path_(std::move(path)), read_(std::move(read)) {}

std::shared_ptr<rt::BitmapData> EncodedPicture::picture() {
    if (auto alive = decoded_.lock()) return alive;
    if (failed_ || !read_) return nullptr;
    auto bytes = read_();
    std::string error;
    auto picture = bytes ? rt::decodeImage(bytes->data(), bytes->size(), &error) : nullptr;
    if (!picture) {
        // Later calls stop at this flag, without another read or report.
        failed_ = true;
        read_ = nullptr;  // it never decodes: nothing to keep the module for
        rt::Trace::error("Game files: " + path_ + (bytes ? ": " + error : " is not in the module"));
        return nullptr;
    }
    // Nothing here keeps the pixels alive; the caller must hold the returned pointer.
    decoded_ = picture;
    return picture;
}

}  // namespace lumora
