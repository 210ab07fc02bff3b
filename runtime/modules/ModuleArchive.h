#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/dynamic/Value.h"
#include "runtime/modules/ModuleManifest.h"

namespace rt {

// A module file: a ZIP archive with the entry "module.xml" (see ModuleManifest) and any
// number of other entries, its files by path ("assets/images/logo.png", "definition.xml").
// The archive is read as a whole when opened; entry paths are normalised and an entry whose
// path would leave the module, or an archive too large to unpack, refuses the whole file.
// Nothing in an archive is ever run: its code comes from the compiled-in bundle it names.
class ModuleArchive {
public:
    static constexpr size_t kMaxEntries = 20000;
    static constexpr uint64_t kMaxUnpackedBytes = 1ull << 30;

    // The archive in `bytes`, or null with the reason in *error.
    static std::shared_ptr<ModuleArchive> open(const Bytes& bytes, std::string* error);

    const ModuleManifest& manifest() const { return manifest_; }
    bool has(const std::string& path) const;
    // The bytes of the entry, or null when there is none.
    std::shared_ptr<const Bytes> file(const std::string& path) const;
    // The entry as text (a leading byte-order mark dropped), or none.
    std::optional<std::string> text(const std::string& path) const;
    // Entry paths in sorted order, module.xml included; folders are not entries.
    std::vector<std::string> paths() const;

private:
    ModuleManifest manifest_;
    std::map<std::string, std::shared_ptr<const Bytes>> files_;
};

}  // namespace rt
