#pragma once
#include <functional>
#include <string>

namespace rt {

// The user's own folders that the application writes into: pictures (the photo library) and
// documents (files handed to other applications). Each is the folder the desktop names
// ($XDG_PICTURES_DIR, $XDG_DOCUMENTS_DIR), else the usual folder in the home folder when it
// exists, else a folder under the application's storage folder.
class UserFolders {
public:
    using Getenv = std::function<const char*(const char*)>;

    // `storageFolder` is the application's own folder; `getenv` reads the environment.
    explicit UserFolders(std::string storageFolder, Getenv getenv = nullptr);

    std::string pictures() const;
    std::string documents() const;

private:
    std::string resolve(const char* variable, const char* homeFolder) const;
    std::string storage_;
    Getenv getenv_;
};

}  // namespace rt
