#include "runtime/modules/ModuleArchive.h"

#include <zip.h>

#include "runtime/storage/SafePath.h"

namespace rt {

namespace {

// Closes the archive on every way out.
struct ZipHandle {
    zip_t* zip = nullptr;
    ~ZipHandle() {
        if (zip) zip_discard(zip);
    }
};

struct ZipFile {
    zip_file_t* file = nullptr;
    ~ZipFile() {
        if (file) zip_fclose(file);
    }
};

bool fail(std::string* error, const std::string& text) {
    if (error) *error = text;
    return false;
}

}  // namespace

std::shared_ptr<ModuleArchive> ModuleArchive::open(const Bytes& bytes, std::string* error) {
    if (bytes.empty()) {
        fail(error, "the module file is empty");
        return nullptr;
    }
    zip_error_t zerr;
    zip_error_init(&zerr);
    zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zerr);
    if (!src) {
        fail(error, std::string("cannot read the module file: ") + zip_error_strerror(&zerr));
        zip_error_fini(&zerr);
        return nullptr;
    }
    ZipHandle handle;
    handle.zip = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &zerr);
    if (!handle.zip) {
        zip_source_free(src);
        fail(error, std::string("the module file is not a valid archive: ") + zip_error_strerror(&zerr));
        zip_error_fini(&zerr);
        return nullptr;
    }
    zip_error_fini(&zerr);

    auto archive = std::shared_ptr<ModuleArchive>(new ModuleArchive());
    zip_int64_t count = zip_get_num_entries(handle.zip, 0);
    if (count < 0 || static_cast<uint64_t>(count) > kMaxEntries) {
        fail(error, "the module file has too many entries");
        return nullptr;
    }
    uint64_t unpacked = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(handle.zip, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
            !(st.valid & ZIP_STAT_SIZE)) {
            fail(error, "the module file has an unreadable entry");
            return nullptr;
        }
        std::string name = st.name;
        if (!name.empty() && name.back() == '/') continue;  // a folder
        auto clean = SafePath::normalise(name);
        if (!clean) {
            fail(error, "the module file has an entry outside the module: \"" + name + "\"");
            return nullptr;
        }
        unpacked += st.size;
        if (unpacked > kMaxUnpackedBytes) {
            fail(error, "the module file unpacks to more than the allowed size");
            return nullptr;
        }
        ZipFile f;
        f.file = zip_fopen_index(handle.zip, static_cast<zip_uint64_t>(i), 0);
        if (!f.file) {
            fail(error, "cannot open the entry \"" + name + "\": " + zip_strerror(handle.zip));
            return nullptr;
        }
        auto data = std::make_shared<Bytes>(static_cast<size_t>(st.size));
        zip_int64_t got = data->empty() ? 0 : zip_fread(f.file, data->data(), data->size());
        // One byte more than declared must not be there either.
        uint8_t extra;
        if (got != static_cast<zip_int64_t>(data->size()) || zip_fread(f.file, &extra, 1) != 0) {
            fail(error, "the entry \"" + name + "\" is damaged");
            return nullptr;
        }
        archive->files_[*clean] = std::move(data);
    }
    auto manifestText = archive->text(ModuleManifest::kEntryName);
    if (!manifestText) {
        fail(error, "the module file has no module.xml");
        return nullptr;
    }
    auto manifest = ModuleManifest::parse(*manifestText, error);
    if (!manifest) return nullptr;
    archive->manifest_ = *manifest;
    return archive;
}

bool ModuleArchive::has(const std::string& path) const {
    auto clean = SafePath::normalise(path);
    return clean && files_.count(*clean);
}

std::shared_ptr<const Bytes> ModuleArchive::file(const std::string& path) const {
    auto clean = SafePath::normalise(path);
    if (!clean) return nullptr;
    auto it = files_.find(*clean);
    return it == files_.end() ? nullptr : it->second;
}

std::optional<std::string> ModuleArchive::text(const std::string& path) const {
    auto f = file(path);
    if (!f) return std::nullopt;
    size_t skip = f->size() >= 3 && (*f)[0] == 0xEF && (*f)[1] == 0xBB && (*f)[2] == 0xBF ? 3 : 0;
    return std::string(f->begin() + static_cast<long>(skip), f->end());
}

std::vector<std::string> ModuleArchive::paths() const {
    std::vector<std::string> out;
    for (const auto& [p, d] : files_) out.push_back(p);
    return out;
}

}  // namespace rt
