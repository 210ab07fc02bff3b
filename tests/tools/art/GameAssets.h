#pragma once
#include <memory>
#include <string>

#include "runtime/graphics/BitmapData.h"

namespace wobtest {

// Full path of a generated game file, by its library path.
std::string assetPath(const std::string& libraryPath);
// The decoded picture at a library path, or nullptr (with a test failure naming the path).
std::shared_ptr<rt::BitmapData> loadPicture(const std::string& libraryPath);
// The file's bytes as text; empty when it cannot be read.
std::string readAsset(const std::string& libraryPath);

}  // namespace wobtest
