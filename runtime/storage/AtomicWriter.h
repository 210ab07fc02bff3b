#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include "runtime/dynamic/Value.h"

namespace rt {

// Replaces a file's content as a whole or not at all: the bytes go to a unique temporary file
// in the same folder, are synced to the disk, and the temporary file is renamed over the
// target; then the folder itself is synced so the rename survives a power cut. A reader sees
// the old content or the new one, never a mix.
class AtomicWriter {
public:
    virtual ~AtomicWriter() = default;
    // Returns false with a message in *error (when given) if the content could not be replaced;
    // the old content is then untouched.
    virtual bool write(const std::filesystem::path& target, const Bytes& data, std::string* error);

    // The name prefix and infix of the temporary files, so stale ones can be found and removed.
    static bool isTemporaryName(const std::string& fileName);
    // Removes temporary files left in `folder` by a write that never finished.
    static void removeStaleTemporaries(const std::filesystem::path& folder);

    // Called after the temporary file is complete and before the rename; returning false stops
    // the write there, as a crash at that moment would. For tests of crash safety.
    std::function<bool(const std::filesystem::path& temporary)> beforeRename;
};

}  // namespace rt
