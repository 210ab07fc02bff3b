#pragma once
#include <functional>
#include <string>

#include "tools/art/Painter.h"

namespace art {

// Draws pictures into files under one output folder, creating folders on the way. Failures are
// collected as messages so one bad file does not stop the rest.
class AssetWriter {
public:
    explicit AssetWriter(std::string root) : root_(std::move(root)) {}

    void png(const std::string& path, int width, int height, const std::function<void(Painter&)>& draw);
    void jpeg(const std::string& path, int width, int height, const std::function<void(Painter&)>& draw);

    int written() const { return written_; }
    const std::string& errors() const { return errors_; }

private:
    bool prepare(const std::string& path);
    std::string root_;
    std::string errors_;
    int written_ = 0;
};

}  // namespace art
