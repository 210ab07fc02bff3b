/*
 * Commits file content in steps: writeTemporary() produces a complete, synced file beside the
 * target, mayCommit() lets a hook halt there, and a rename or hard link then gives it its final
 * name. write() replaces the target, while writeNew() tries numbered names until one is free. The
 * temporary file is removed on failure, except when the hook stops the write or the process dies,
 * and removeStaleTemporaries() clears up those leftovers by the form of their names.
 */
#include "runtime/storage/AtomicWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

namespace rt {

namespace fs = std::filesystem;

namespace {
constexpr const char* kTempInfix = ".tmp-";
// Names tried by writeNew before it gives up.
constexpr int kMaxNewNames = 100000;

// Reads errno, so it must be called before any clean-up that could change it.
std::string errnoText(const std::string& what) { return what + ": " + std::strerror(errno); }

void fail(std::string* error, const std::string& text) {
    if (error) *error = text;
}

fs::path folderOf(const fs::path& target) { return target.parent_path().empty() ? fs::path(".") : target.parent_path(); }

// Makes a rename or link inside `folder` survive a power cut: the folder's entry is on disk too.
void syncFolder(const fs::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
}  // namespace

bool AtomicWriter::isTemporaryName(const std::string& fileName) {
    // "." + target + infix + the six characters mkostemp puts in place of "XXXXXX"; a hidden file
    // of any other form is someone's data and stays.
    const size_t infixLength = std::strlen(kTempInfix);
    // The last infix is the one that counts, as the target's own name may contain the same text.
    // For ".save.dat.tmp-a1B2c3" it is found at 9, and 9 + 5 + 6 is the full length of 20. A
    // position of 0 would mean that no target name is present.
    const size_t at = fileName.rfind(kTempInfix);
    if (fileName.size() < 2 || fileName[0] != '.' || at == std::string::npos || at == 0) return false;
    if (fileName.size() != at + infixLength + 6) return false;
    return std::all_of(fileName.begin() + static_cast<std::ptrdiff_t>(at + infixLength), fileName.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// The name of a write still in progress has the same form, so run this when no writer is busy in
// the folder. A missing folder ends the loop at once, and a failed removal does not stop the scan,
// because increment() sets ec anew.
void AtomicWriter::removeStaleTemporaries(const fs::path& folder) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec) && isTemporaryName(it->path().filename().string())) fs::remove(it->path(), ec);
    }
}

fs::path AtomicWriter::writeTemporary(const fs::path& target, const Bytes& data, std::string* error) {
    // The temporary file shares the target's folder because rename and link work only within one
    // file system.
    const fs::path folder = folderOf(target);
    std::error_code ec;
    // An error here is not examined; if the folder is still missing, mkostemp fails and reports
    // it.
    fs::create_directories(folder, ec);
    std::string pattern = (folder / ("." + target.filename().string() + kTempInfix + "XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        fail(error, errnoText("cannot create a temporary file in " + folder.string()));
        return {};
    }
    fs::path temporary(name.data());
    // The message is built by the caller before this runs, so errno is read before close and
    // remove can alter it.
    auto abandon = [&](const std::string& text) {
        if (fd >= 0) ::close(fd);
        fs::remove(temporary, ec);
        fail(error, text);
        return fs::path();
    };
    size_t done = 0;
    // A write may take fewer bytes than asked, so the loop goes on from done; an interrupted call
    // is simply repeated.
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return abandon(errnoText("cannot write " + temporary.string()));
        }
        done += static_cast<size_t>(n);
    }
    // mkostemp creates the file readable by its owner alone, so the mode is widened here. The sync
    // must come before the rename, or a power cut could leave the final name on incomplete
    // content.
    if (::fchmod(fd, 0644) != 0 || ::fsync(fd) != 0) return abandon(errnoText("cannot sync " + temporary.string()));
    int closed = ::close(fd);
    // Marks the descriptor as closed so that abandon() does not close it again; the number may
    // already belong to another file.
    fd = -1;
    if (closed != 0) return abandon(errnoText("cannot close " + temporary.string()));
    return temporary;
}

bool AtomicWriter::mayCommit(const fs::path& target, const fs::path& temporary, std::string* error) {
    if (!beforeRename || beforeRename(temporary)) return true;
    fail(error, "write of " + target.string() + " stopped before it was committed");
    return false;  // the temporary file stays, as after a crash
}

bool AtomicWriter::write(const fs::path& target, const Bytes& data, std::string* error) {
    std::error_code ec;
    // Caught early to give a clear message before any data is written.
    if (fs::is_directory(target, ec)) {
        fail(error, target.string() + " is a folder");
        return false;
    }
    fs::path temporary = writeTemporary(target, data, error);
    if (temporary.empty()) return false;
    if (!mayCommit(target, temporary, error)) return false;
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        fail(error, errnoText("cannot replace " + target.string()));
        fs::remove(temporary, ec);
        return false;
    }
    // The new content is already in place, so a failure to sync the folder is not reported.
    syncFolder(folderOf(target));
    return true;
}

fs::path AtomicWriter::writeNew(const fs::path& folder, const std::string& stem, const std::string& extension,
                                const Bytes& data, std::string* error) {
    fs::path temporary = writeTemporary(folder / (stem + extension), data, error);
    if (temporary.empty()) return {};
    if (!mayCommit(folder / (stem + extension), temporary, error)) return {};
    std::error_code ec;
    // link() never replaces an existing file, so two writers cannot take the same name.
    for (int n = 1; n <= kMaxNewNames; ++n) {
        // For stem "photo" and extension ".png" the names are photo.png, photo-2.png, photo-3.png
        // and so on.
        const fs::path path = folder / (n == 1 ? stem + extension : stem + "-" + std::to_string(n) + extension);
        if (::link(temporary.c_str(), path.c_str()) == 0) {
            // The link is a second name for the same file, so dropping the temporary name leaves
            // the content under the new one. The folder sync that follows covers both changes.
            fs::remove(temporary, ec);
            syncFolder(folder);
            return path;
        }
        // Only a taken name is worth another try; other errors, such as a file system without hard
        // links, would come back for the next name too.
        if (errno != EEXIST) {
            fail(error, errnoText("cannot write " + path.string()));
            fs::remove(temporary, ec);
            return {};
        }
    }
    fs::remove(temporary, ec);
    fail(error, "no free file name for " + stem + extension + " in " + folder.string());
    return {};
}

}  // namespace rt
