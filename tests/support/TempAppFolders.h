#pragma once
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "runtime/storage/AppFolders.h"

namespace rt::test {

// The application folders in a fresh temporary folder: "packaged" and "storage" exist inside it,
// "docs" and "pics" are named there but not made. open() makes them current and remembers the
// folders it replaced; close() puts those back and deletes the temporary folder.
class TempAppFolders {
public:
    TempAppFolders() = default;
    TempAppFolders(const TempAppFolders&) = delete;
    TempAppFolders& operator=(const TempAppFolders&) = delete;
    ~TempAppFolders() { close(); }

    // `name` starts the temporary folder's name, so a leftover shows which test made it.
    void open(const std::string& name) {
        close();
        std::string pattern = (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
        root_ = ::mkdtemp(pattern.data());
        std::filesystem::create_directories(root_ / "packaged");
        std::filesystem::create_directories(root_ / "storage");
        saved_ = AppFolders::current();
        AppFolders::setCurrent(AppFolders({root_ / "packaged", root_ / "storage", root_ / "docs", root_ / "pics"}));
    }

    void close() {
        if (!saved_) return;
        AppFolders::setCurrent(*saved_);
        saved_.reset();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
    std::optional<AppFolders> saved_;
};

}  // namespace rt::test
