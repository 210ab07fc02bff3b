#include "runtime/storage/FileStore.h"

#include <fstream>
#include <system_error>

#include "runtime/storage/SafePath.h"

namespace rt {

namespace fs = std::filesystem;

FileStore::FileStore(fs::path root, std::shared_ptr<AtomicWriter> writer)
    : root_(std::move(root)), writer_(writer ? std::move(writer) : std::make_shared<AtomicWriter>()) {}

std::optional<fs::path> FileStore::resolve(std::string_view relative) const { return SafePath::resolve(root_, relative); }

std::optional<fs::path> FileStore::checked(std::string_view relative) const {
    auto p = resolve(relative);
    if (!p) lastError_ = "refused path \"" + std::string(relative) + "\": it leaves " + root_.string();
    return p;
}

bool FileStore::exists(std::string_view relative) const {
    auto p = checked(relative);
    std::error_code ec;
    return p && fs::exists(*p, ec);
}

bool FileStore::isFolder(std::string_view relative) const {
    auto p = checked(relative);
    std::error_code ec;
    return p && fs::is_directory(*p, ec);
}

std::optional<Bytes> FileStore::readFile(const fs::path& path, std::string* error) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        if (error) *error = path.string() + " is a folder";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + path.string();
        return std::nullopt;
    }
    Bytes data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        if (error) *error = "cannot read " + path.string();
        return std::nullopt;
    }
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
    size_t skip = bytes->size() >= 3 && (*bytes)[0] == 0xEF && (*bytes)[1] == 0xBB && (*bytes)[2] == 0xBF ? 3 : 0;
    return std::string(bytes->begin() + static_cast<long>(skip), bytes->end());
}

bool FileStore::writeBytes(std::string_view relative, const Bytes& data) {
    auto p = checked(relative);
    if (!p) return false;
    std::error_code ec;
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
    return !ec;
}

bool FileStore::createFolder(std::string_view relative) {
    auto p = checked(relative);
    if (!p) return false;
    std::error_code ec;
    fs::create_directories(*p, ec);
    if (ec) lastError_ = "cannot create " + p->string() + ": " + ec.message();
    return !ec && fs::is_directory(*p, ec);
}

}  // namespace rt
