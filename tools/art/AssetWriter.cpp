/*
 * Each picture goes through the same steps, folder first, then drawing, then saving, and a failure
 * at either file step adds a message instead of raising the count.
 */
#include "tools/art/AssetWriter.h"

#include <filesystem>
#include <system_error>

namespace art {

bool AssetWriter::prepare(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(root_ + "/" + path).parent_path(), ec);
    // The error code is tested rather than the return value, which is also false when the folder
    // already exists.
    if (ec) {
        errors_ += path + ": " + ec.message() + "\n";
        return false;
    }
    return true;
}

void AssetWriter::png(const std::string& path, int width, int height, const std::function<void(Painter&)>& draw) {
    if (!prepare(path)) return;
    Painter p(width, height);
    draw(p);
    std::string error;
    if (p.savePng(root_ + "/" + path, error)) ++written_;
    else errors_ += error + "\n";
}

void AssetWriter::jpeg(const std::string& path, int width, int height, const std::function<void(Painter&)>& draw) {
    if (!prepare(path)) return;
    Painter p(width, height);
    draw(p);
    std::string error;
    if (p.saveJpeg(root_ + "/" + path, 90, error)) ++written_;
    else errors_ += error + "\n";
}

}  // namespace art
