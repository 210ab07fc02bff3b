#include "runtime/storage/AtomicWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

namespace rt {

namespace fs = std::filesystem;

namespace {
constexpr const char* kTempInfix = ".tmp-";

std::string errnoText(const std::string& what) { return what + ": " + std::strerror(errno); }

void fail(std::string* error, const std::string& text) {
    if (error) *error = text;
}
}  // namespace

bool AtomicWriter::isTemporaryName(const std::string& fileName) {
    return fileName.size() > 1 && fileName[0] == '.' && fileName.find(kTempInfix) != std::string::npos;
}

void AtomicWriter::removeStaleTemporaries(const fs::path& folder) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec) && isTemporaryName(it->path().filename().string())) fs::remove(it->path(), ec);
    }
}

bool AtomicWriter::write(const fs::path& target, const Bytes& data, std::string* error) {
    fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::error_code ec;
    if (fs::is_directory(target, ec)) {
        fail(error, target.string() + " is a folder");
        return false;
    }
    std::string pattern = (folder / ("." + target.filename().string() + kTempInfix + "XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) {
        fail(error, errnoText("cannot create a temporary file in " + folder.string()));
        return false;
    }
    fs::path temporary(name.data());
    auto abandon = [&](const std::string& text) {
        if (fd >= 0) ::close(fd);
        fs::remove(temporary, ec);
        fail(error, text);
        return false;
    };
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return abandon(errnoText("cannot write " + temporary.string()));
        }
        done += static_cast<size_t>(n);
    }
    if (::fchmod(fd, 0644) != 0 || ::fsync(fd) != 0) return abandon(errnoText("cannot sync " + temporary.string()));
    if (::close(fd) != 0) {
        fd = -1;
        return abandon(errnoText("cannot close " + temporary.string()));
    }
    fd = -1;
    if (beforeRename && !beforeRename(temporary)) {
        fail(error, "write of " + target.string() + " stopped before it was committed");
        return false;  // the temporary file stays, as after a crash
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) return abandon(errnoText("cannot replace " + target.string()));
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

}  // namespace rt
