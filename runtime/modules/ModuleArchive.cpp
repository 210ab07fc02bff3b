/*
 * Turns the bytes of a module file into an archive with a parsed manifest, then serves its entries
 * by path. Both open() overloads put the bytes in shared storage and meet in openOwned(), which
 * gives out an archive only after its manifest parses. Later reads go through file(), and text()
 * builds on it.
 */
#include "runtime/modules/ModuleArchive.h"

#include "runtime/core/Trace.h"
#include "runtime/storage/ZipArchive.h"

namespace rt {

// Defined here because destroying zip_ needs the complete ZipArchive type, which the header only
// declares.
ModuleArchive::~ModuleArchive() = default;

std::shared_ptr<ModuleArchive> ModuleArchive::open(const Bytes& bytes, std::string* error) {
    return openOwned(std::make_shared<const Bytes>(bytes), error);
}

std::shared_ptr<ModuleArchive> ModuleArchive::open(Bytes&& bytes, std::string* error) {
    return openOwned(std::make_shared<const Bytes>(std::move(bytes)), error);
}

std::shared_ptr<ModuleArchive> ModuleArchive::openOwned(std::shared_ptr<const Bytes> bytes, std::string* error) {
    auto archive = std::shared_ptr<ModuleArchive>(new ModuleArchive());
    archive->zip_ = ZipArchive::open(std::move(bytes), {"the module file", "the module"}, error);
    if (!archive->zip_) return nullptr;
    if (!archive->zip_->has(ModuleManifest::kEntryName)) {
        if (error) *error = "the module file has no module.xml";
        return nullptr;
    }
    // Reading the entry first hands a damaged module.xml's reason to the caller, and makes sure
    // text() has a value before it is dereferenced below.
    std::string problem;
    if (!archive->zip_->file(ModuleManifest::kEntryName, &problem)) {
        if (error) *error = problem;
        return nullptr;
    }
    auto manifest = ModuleManifest::parse(*archive->text(ModuleManifest::kEntryName), error);
    if (!manifest) return nullptr;
    archive->manifest_ = *manifest;
    return archive;
}

bool ModuleArchive::has(const std::string& path) const { return zip_->has(path); }

std::shared_ptr<const Bytes> ModuleArchive::file(const std::string& path) const {
    std::string problem;
    auto data = zip_->file(path, &problem);
    if (!problem.empty()) Trace::error("Module: " + problem);
    return data;
}

std::optional<std::string> ModuleArchive::text(const std::string& path) const {
    auto f = file(path);
    if (!f) return std::nullopt;
    // The size test comes first so that files under three bytes are never indexed past their end;
    // a file of just EF BB BF gives an empty string.
    size_t skip = f->size() >= 3 && (*f)[0] == 0xEF && (*f)[1] == 0xBB && (*f)[2] == 0xBF ? 3 : 0;
    return std::string(f->begin() + static_cast<long>(skip), f->end());
}

std::vector<std::string> ModuleArchive::paths() const { return zip_->paths(); }

}  // namespace rt
