#include "runtime/system/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace rt {

namespace {
namespace fs = std::filesystem;

std::string systemError(const std::string& what) { return what + ": " + std::strerror(errno); }

// Writes the bytes into a new temporary file beside `target`; gives its path or empty.
std::string writeTemporary(const fs::path& target, const Bytes& bytes, std::string* error) {
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    std::string name = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        if (error) *error = systemError("Cannot create a file in " + target.parent_path().string());
        return {};
    }
    // Readable by the user's other programs, as any file they save would be.
    ::fchmod(fd, 0644);
    size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    if (ok) ok = ::fsync(fd) == 0;
    if (!ok && error) *error = systemError("Cannot write " + target.string());
    if (::close(fd) != 0 && ok) {
        ok = false;
        if (error) *error = systemError("Cannot write " + target.string());
    }
    if (!ok) {
        ::unlink(name.c_str());
        return {};
    }
    return name;
}

// Makes a rename or link inside `folder` survive a power cut: the folder's entry is on disk too.
void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
}  // namespace

bool writeFileAtomically(const std::string& path, const Bytes& bytes, std::string* error) {
    const std::string temp = writeTemporary(fs::path(path), bytes, error);
    if (temp.empty()) return false;
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        if (error) *error = systemError("Cannot replace " + path);
        ::unlink(temp.c_str());
        return false;
    }
    syncFolder(fs::path(path).parent_path());
    return true;
}

std::string writeNewFile(const std::string& folder, const std::string& stem, const std::string& extension,
                         const Bytes& bytes, std::string* error) {
    const fs::path dir(folder);
    const std::string temp = writeTemporary(dir / (stem + extension), bytes, error);
    if (temp.empty()) return {};
    // link() never replaces an existing file, so two writers cannot take the same name.
    for (int n = 1; n < 100000; ++n) {
        const std::string name = n == 1 ? stem + extension : stem + "-" + std::to_string(n) + extension;
        const std::string path = (dir / name).string();
        if (::link(temp.c_str(), path.c_str()) == 0) {
            ::unlink(temp.c_str());
            syncFolder(dir);
            return path;
        }
        if (errno != EEXIST) {
            if (error) *error = systemError("Cannot write " + path);
            break;
        }
    }
    ::unlink(temp.c_str());
    if (error && error->empty()) *error = "No free file name for " + stem + " in " + folder;
    return {};
}

}  // namespace rt
