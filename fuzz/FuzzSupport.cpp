/*
 * Makes one scratch folder per process at the first request and keeps its path in a function-local
 * static, so later calls reuse it, while clearing removes only what is inside it.
 */
#include "fuzz/FuzzSupport.h"

#include <unistd.h>

#include <system_error>

namespace wobfuzz {

namespace fs = std::filesystem;

namespace {
fs::path makeFolder() {
    std::string pattern = (fs::temp_directory_path() / "wob-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) fail("no scratch folder can be made under " + fs::temp_directory_path().string());
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(scratchFolder(), ec);
    });
    // mkdtemp has replaced the X's in place, so this is the created folder's name.
    return pattern;
}
}  // namespace

const fs::path& scratchFolder() {
    static const fs::path folder = makeFolder();
    return folder;
}

void clearScratchFolder() {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(scratchFolder(), ec)) fs::remove_all(entry.path(), ec);
}

}  // namespace wobfuzz
