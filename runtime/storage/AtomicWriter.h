#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include "runtime/dynamic/Value.h"

namespace rt {

// Writes a file's content as a whole or not at all: the bytes go to a unique temporary file
// in the same folder, are synced to the disk, and the temporary file is renamed over the
// target (or linked under a new name); then the folder itself is synced so the change
// survives a power cut. A reader sees the old content or the new one, never a mix. Missing
// folders on the way to the target are created. Files are readable by the user's other
// programs, as any file they save would be.
class AtomicWriter {
public:
    virtual ~AtomicWriter() = default;
    // Replaces the target's content. Returns false with a message in *error (when given) if the
    // content could not be replaced; the old content is then untouched.
    virtual bool write(const std::filesystem::path& target, const Bytes& data, std::string* error);

    // Writes a file that must not replace anything: `stem` + `extension` in `folder`, or
    // `stem` + "-2", "-3", ... + `extension` when that name is taken, even by a writer racing
    // this one. Gives the path written, or an empty path with a message in *error.
    std::filesystem::path writeNew(const std::filesystem::path& folder, const std::string& stem,
                                   const std::string& extension, const Bytes& data, std::string* error);

    // The name prefix and infix of the temporary files, so stale ones can be found and removed.
    static bool isTemporaryName(const std::string& fileName);
    // Removes temporary files left in `folder` by a write that never finished.
    static void removeStaleTemporaries(const std::filesystem::path& folder);

    // Called after the temporary file is complete and before it takes the target's name;
    // returning false stops the write there, as a crash at that moment would. For tests of
    // crash safety.
    std::function<bool(const std::filesystem::path& temporary)> beforeRename;

private:
    // The bytes in a new, synced temporary file beside `target`, or an empty path.
    std::filesystem::path writeTemporary(const std::filesystem::path& target, const Bytes& data, std::string* error);
    // Whether the write may go on after the temporary file is complete.
    bool mayCommit(const std::filesystem::path& target, const std::filesystem::path& temporary, std::string* error);
};

}  // namespace rt
