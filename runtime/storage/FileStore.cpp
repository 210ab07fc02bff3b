/*
 * Carries out file operations below one root folder. The operations on relative paths first pass
 * through checked(), which resolves the path and records a refusal; reads then go to the static
 * readFile() and writes to the AtomicWriter. Failures that produce a message leave it in
 * lastError_, which later successes do not clear, so it means something only right after a failed
 * call.
 */
#include "runtime/storage/FileStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "runtime/storage/SafePath.h"

namespace rt {

namespace fs = std::filesystem;

// Without a writer the store makes its own; passing one in lets the caller keep hold of it, for
// example to set its beforeRename hook. Copies of a store share the writer.
FileStore::FileStore(fs::path root, std::shared_ptr<AtomicWriter> writer)
    : root_(std::move(root)), writer_(writer ? std::move(writer) : std::make_shared<AtomicWriter>()) {}

std::optional<fs::path> FileStore::resolve(std::string_view relative) const { return SafePath::resolve(root_, relative); }

// Sets lastError_ even from const methods, so a store used by several threads needs a lock around
// reads as well.
std::optional<fs::path> FileStore::checked(std::string_view relative) const {
    auto p = resolve(relative);
    if (!p) lastError_ = "refused path \"" + std::string(relative) + "\": it leaves " + root_.string();
    return p;
}

bool FileStore::exists(std::string_view relative) const {
    auto p = checked(relative);
    std::error_code ec;
    // A failed lookup, for instance in a folder that may not be searched, gives false and leaves
    // no message.
    return p && fs::exists(*p, ec);
}

bool FileStore::isFolder(std::string_view relative) const {
    auto p = checked(relative);
    std::error_code ec;
    return p && fs::is_directory(*p, ec);
}

std::optional<Bytes> FileStore::readFile(const fs::path& path, std::string* error, uint64_t maxBytes) {
    auto refuse = [&](const std::string& text) -> std::optional<Bytes> {
        if (error) *error = text;
        return std::nullopt;
    };
    // Looked at before opening, so that opening has no effect of its own (a pipe would wait
    // for a writer, a device might act); looked at again on the opened file, which is the one
    // read.
    auto check = [&](const struct stat& st) -> std::string {
        if (S_ISDIR(st.st_mode)) return path.string() + " is a folder";
        if (!S_ISREG(st.st_mode)) return path.string() + " is not a regular file";
        if (static_cast<uint64_t>(st.st_size) > maxBytes)
            return path.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
        return {};
    };
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return refuse("cannot open " + path.string());
    if (auto why = check(st); !why.empty()) return refuse(why);
    // The path may have come to name something else since stat: O_NONBLOCK keeps the open from
    // waiting on a pipe, and O_NOCTTY keeps a terminal from becoming the controlling one.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return refuse("cannot open " + path.string());
    // Closes the descriptor on each of the returns below, and also when growing the buffer throws.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    if (::fstat(fd, &st) != 0) return refuse("cannot read " + path.string() + ": " + std::strerror(errno));
    if (auto why = check(st); !why.empty()) return refuse(why);
    // The file may grow while it is read: one byte past the limit is enough to know.
    Bytes data(static_cast<size_t>(std::min<uint64_t>(static_cast<uint64_t>(st.st_size), maxBytes) + 1));
    size_t done = 0;
    for (;;) {
        if (done == data.size()) {
            // With a limit of 10 and a file of 10 bytes the buffer holds 11, so the next read
            // returns 0 and the file is accepted. If the file has grown, the eleventh byte fills
            // the buffer and it is refused.
            if (done > maxBytes) return refuse(path.string() + " is larger than " + std::to_string(maxBytes) + " bytes");
            // The buffer has at least one byte and is not yet past the limit, so it really grows
            // here. A read of length zero would look like the end of the file. Growth also serves
            // files that report a size of 0, as those in /proc do.
            data.resize(std::min<size_t>(data.size() * 2, static_cast<size_t>(maxBytes) + 1));
        }
        ssize_t n = ::read(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return refuse("cannot read " + path.string() + ": " + std::strerror(errno));
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    data.resize(done);
    return data;
}

std::optional<Bytes> FileStore::readBytes(std::string_view relative) const {
    auto p = checked(relative);
    if (!p) return std::nullopt;
    return readFile(*p, &lastError_);
}

std::optional<std::string> FileStore::readText(std::string_view relative) const {
    auto bytes = readBytes(relative);
    if (!bytes) return std::nullopt;
    // A UTF-8 byte order mark at the start is dropped; the remaining bytes are passed on without
    // checking their encoding.
    size_t skip = bytes->size() >= 3 && (*bytes)[0] == 0xEF && (*bytes)[1] == 0xBB && (*bytes)[2] == 0xBF ? 3 : 0;
    return std::string(bytes->begin() + static_cast<long>(skip), bytes->end());
}

bool FileStore::writeBytes(std::string_view relative, const Bytes& data) {
    auto p = checked(relative);
    if (!p) return false;
    std::error_code ec;
    // The writer would create the folders too, but doing it here gives a message that names the
    // folder and the cause.
    fs::create_directories(p->parent_path(), ec);
    if (ec) {
        lastError_ = "cannot create " + p->parent_path().string() + ": " + ec.message();
        return false;
    }
    return writer_->write(*p, data, &lastError_);
}

bool FileStore::writeText(std::string_view relative, std::string_view text) {
    return writeBytes(relative, Bytes(text.begin(), text.end()));
}

bool FileStore::remove(std::string_view relative) {
    auto p = checked(relative);
    if (!p) return false;
    std::error_code ec;
    fs::remove(*p, ec);
    if (ec) lastError_ = "cannot remove " + p->string() + ": " + ec.message();
    // A missing file sets no error and so counts as success, while a folder with content sets one
    // and stays.
    return !ec;
}

bool FileStore::createFolder(std::string_view relative) {
    auto p = checked(relative);
    if (!p) return false;
    std::error_code ec;
    fs::create_directories(*p, ec);
    if (ec) lastError_ = "cannot create " + p->string() + ": " + ec.message();
    // An existing folder is no error, so repeated calls succeed.
    return !ec && fs::is_directory(*p, ec);
}

}  // namespace rt
