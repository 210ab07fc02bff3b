#include "runtime/storage/AppFolders.h"

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <memory>
#include <system_error>

#include "runtime/storage/SafePath.h"

#ifndef WOB_PACKAGED_DIR
#define WOB_PACKAGED_DIR "packaged"
#endif

namespace rt {

namespace fs = std::filesystem;

namespace {

// A variable set to the empty text counts as unset, so callers need just one test for their
// fallback.
std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : std::string();
}

fs::path home() {
    std::string h = env("HOME");
    return h.empty() ? fs::path("/tmp") : fs::path(h);
}

fs::path userFolder(const char* variable, const char* fallback) {
    std::string v = env(variable);
    return v.empty() ? home() / fallback : fs::path(v);
}

std::unique_ptr<AppFolders>& slot() {
    static std::unique_ptr<AppFolders> folders;
    return folders;
}

const char kHex[] = "0123456789ABCDEF";

// Works on the bytes of the path, so a space becomes %20 and a two-byte UTF-8 letter becomes two
// escapes. The slash stays as it is to keep the folders apart. The unsigned char matters: a
// negative value would be invalid for isalnum and would index outside kHex.
std::string percentEncode(const std::string& path) {
    std::string out;
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::optional<std::string> percentDecode(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        // Both digits must be present: "%4" is refused, while "%2F" gives 2 * 16 + 15 = 47, a
        // slash.
        if (i + 2 >= s.size()) return std::nullopt;
        auto digit = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        int hi = digit(s[i + 1]), lo = digit(s[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        char c = static_cast<char>(hi * 16 + lo);
        // A zero byte would end the path early in the system calls that take C strings, so the
        // name checked and the name opened could differ.
        if (c == '\0') return std::nullopt;
        out += c;
        i += 2;
    }
    return out;
}

}  // namespace

AppFolders::Paths AppFolders::defaults(const fs::path& executablePath) {
    Paths p;
    std::error_code ec;
    // If the link cannot be read, exe stays empty and the build-time folder is used below.
    fs::path exe = executablePath.empty() ? fs::read_symlink("/proc/self/exe", ec) : executablePath;
    fs::path besideExe = exe.parent_path() / "packaged";
    p.packaged = !exe.empty() && fs::is_directory(besideExe, ec) ? besideExe : fs::path(WOB_PACKAGED_DIR);
    std::string data = env("XDG_DATA_HOME");
    p.storage = (data.empty() ? home() / ".local" / "share" : fs::path(data)) / "wobbleton";
    p.documents = userFolder("XDG_DOCUMENTS_DIR", "Documents");
    p.pictures = userFolder("XDG_PICTURES_DIR", "Pictures");
    return p;
}

// The reference is good until the next setCurrent(), which destroys the object behind it.
const AppFolders& AppFolders::current() {
    auto& s = slot();
    if (!s) s = std::make_unique<AppFolders>(defaults());
    return *s;
}

void AppFolders::setCurrent(const AppFolders& folders) { slot() = std::make_unique<AppFolders>(folders); }

bool AppFolders::ensureStorage() const {
    std::error_code ec;
    fs::create_directories(paths_.storage, ec);
    // The answer rests on what is there now, so a folder that already existed counts as success
    // and a plain file of that name does not.
    return fs::is_directory(paths_.storage, ec);
}

std::string AppFolders::storageUrl(std::string_view relative) const {
    auto p = SafePath::resolve(paths_.storage, relative);
    if (!p) return {};
    std::error_code ec;
    return "file://" + percentEncode(fs::absolute(*p, ec).lexically_normal().string());
}

std::optional<fs::path> AppFolders::resolveUrl(std::string_view url) const {
    constexpr std::string_view kFile = "file://";
    if (url.substr(0, kFile.size()) == kFile) {
        auto decoded = percentDecode(url.substr(kFile.size()));
        if (!decoded || decoded->empty() || decoded->front() != '/') return std::nullopt;
        // Decoding comes first so that an escaped ".." is folded away here like a plain one,
        // before the comparison with the folders.
        fs::path p = fs::path(*decoded).lexically_normal();
        for (const fs::path* root : {&paths_.packaged, &paths_.storage, &paths_.documents, &paths_.pictures})
            if (!root->empty() && SafePath::isInside(*root, p)) return p;
        return std::nullopt;
    }
    if (url.find("://") != std::string_view::npos || url.find(':') == 0) return std::nullopt;
    return SafePath::resolve(paths_.packaged, url);
}

}  // namespace rt
