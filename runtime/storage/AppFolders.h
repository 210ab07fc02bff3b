#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/storage/FileStore.h"

namespace rt {

// The application's folders:
//   - packaged: the files shipped with the application ("packaged" next to the executable,
//     else the folder chosen at build time);
//   - storage: the private writable folder ($XDG_DATA_HOME/wobbleton, else
//     ~/.local/share/wobbleton; --storage DIR overrides it);
//   - documents and pictures: the user's folders ($XDG_DOCUMENTS_DIR, $XDG_PICTURES_DIR, else
//     ~/Documents and ~/Pictures).
// Together with FileStore these are the only way the game and the host reach the file system.
class AppFolders {
public:
    struct Paths {
        std::filesystem::path packaged;
        std::filesystem::path storage;
        std::filesystem::path documents;
        std::filesystem::path pictures;
    };

    explicit AppFolders(Paths paths) : paths_(std::move(paths)) {}

    // The folders from the environment, for an executable at `executablePath` (empty: this
    // process's own executable).
    static Paths defaults(const std::filesystem::path& executablePath = {});

    // The folders the application uses; the defaults until someone sets others.
    static const AppFolders& current();
    static void setCurrent(const AppFolders& folders);

    // The same folders with another storage folder (the --storage option).
    AppFolders withStorage(std::filesystem::path storage) const {
        Paths p = paths_;
        p.storage = std::move(storage);
        return AppFolders(std::move(p));
    }

    const std::filesystem::path& packaged() const { return paths_.packaged; }
    const std::filesystem::path& storage() const { return paths_.storage; }
    const std::filesystem::path& documents() const { return paths_.documents; }
    const std::filesystem::path& pictures() const { return paths_.pictures; }
    const Paths& paths() const { return paths_; }

    FileStore packagedFiles() const { return FileStore(paths_.packaged); }
    FileStore storageFiles() const { return FileStore(paths_.storage); }
    FileStore documentFiles() const { return FileStore(paths_.documents); }
    FileStore pictureFiles() const { return FileStore(paths_.pictures); }

    // Creates the storage folder when it is missing.
    bool ensureStorage() const;

    // The address of a file in the storage folder ("file://" and its absolute path), or the
    // empty text when the relative path is refused.
    std::string storageUrl(std::string_view relative) const;

    // The file an address names: a relative address is a packaged file; a "file://" address
    // must lie inside one of the folders. Anything else (other schemes, paths leading out)
    // gives none.
    std::optional<std::filesystem::path> resolveUrl(std::string_view url) const;

private:
    Paths paths_;
};

}  // namespace rt
