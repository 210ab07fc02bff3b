/*
 * Both public methods go through one lookup that reads the environment anew on every call, so
 * nothing is cached, and it returns a path without creating the folder.
 */
#include "runtime/system/UserFolders.h"

#include <cstdlib>
#include <filesystem>

namespace rt {

UserFolders::UserFolders(std::string storageFolder, Getenv getenv)
    : storage_(std::move(storageFolder)), getenv_(getenv ? std::move(getenv) : Getenv([](const char* n) {
          return std::getenv(n);
      })) {}

std::string UserFolders::resolve(const char* variable, const char* homeFolder) const {
    namespace fs = std::filesystem;
    const char* named = getenv_(variable);
    // Only absolute paths count: a relative one would land wherever the program was started.
    if (named && named[0] == '/') return named;
    const char* home = getenv_("HOME");
    if (home && home[0] == '/') {
        // The error code overload keeps a failed check from throwing; it then counts as no folder
        // and the storage folder is used.
        std::error_code ec;
        const fs::path candidate = fs::path(home) / homeFolder;
        if (fs::is_directory(candidate, ec)) return candidate.string();
    }
    return (fs::path(storage_) / homeFolder).string();
}

std::string UserFolders::pictures() const { return resolve("XDG_PICTURES_DIR", "Pictures"); }
std::string UserFolders::documents() const { return resolve("XDG_DOCUMENTS_DIR", "Documents"); }

}  // namespace rt
