#pragma once
#include <memory>
#include <string>

namespace lumora {

// One re-load of one library path: the byte block stored there is loaded as a clip file and, on
// completion, its root display object replaces the bytes; the root's "setup" operation is then
// called if it has one. A path holding no bytes is left alone.
class LibraryReloader {
public:
    explicit LibraryReloader(std::string path);
    ~LibraryReloader();

    const std::string& path() const { return path_; }
    bool finished() const { return *finished_; }

private:
    std::string path_;
    // Shared with the completion, which may come after the engine that started it is gone.
    std::shared_ptr<bool> finished_ = std::make_shared<bool>(false);
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace lumora
