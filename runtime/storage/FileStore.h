#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/dynamic/Value.h"
#include "runtime/storage/AtomicWriter.h"

namespace rt {

// Synchronous file operations inside one folder. Every path is relative to the folder and
// comes through SafePath, so no path given to a FileStore reaches outside it; a refused path
// behaves like a missing file and leaves a message in lastError(). Writes are atomic.
class FileStore {
public:
    explicit FileStore(std::filesystem::path root, std::shared_ptr<AtomicWriter> writer = nullptr);

    const std::filesystem::path& root() const { return root_; }
    // The full path of a relative one, or none when the path is refused.
    std::optional<std::filesystem::path> resolve(std::string_view relative) const;

    bool exists(std::string_view relative) const;
    bool isFolder(std::string_view relative) const;
    std::optional<Bytes> readBytes(std::string_view relative) const;
    std::optional<std::string> readText(std::string_view relative) const;
    // Creates missing folders on the way.
    bool writeBytes(std::string_view relative, const Bytes& data);
    bool writeText(std::string_view relative, std::string_view text);
    // Removes a file or an empty folder; a missing one counts as removed.
    bool remove(std::string_view relative);
    bool createFolder(std::string_view relative);

    const std::string& lastError() const { return lastError_; }

    // What a whole-file read takes at most unless told otherwise.
    static constexpr uint64_t kMaxFileBytes = 256ull << 20;

    // Whole-file reads of an absolute path, for the runtime's own use (paths already checked).
    // Only regular files are read (a link is followed to one); a folder, a device, a pipe or a
    // file larger than `maxBytes` is refused without reading it.
    static std::optional<Bytes> readFile(const std::filesystem::path& path, std::string* error = nullptr,
                                         uint64_t maxBytes = kMaxFileBytes);

private:
    std::optional<std::filesystem::path> checked(std::string_view relative) const;

    std::filesystem::path root_;
    std::shared_ptr<AtomicWriter> writer_;
    mutable std::string lastError_;
};

}  // namespace rt
