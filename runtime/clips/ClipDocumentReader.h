#pragma once
#include <memory>
#include <stdexcept>
#include <string>

#include "runtime/clips/ClipFile.h"

namespace rt {

// A fault in a clip document; carries the finished message.
struct ClipLoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads one clip document into a ClipFile, checking all of it; throws ClipLoadError.
std::shared_ptr<ClipFile> readClipDocument(const std::string& xml, const ClipFile::PictureSource& pictures);

}  // namespace rt
