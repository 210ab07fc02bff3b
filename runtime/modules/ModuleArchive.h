#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/dynamic/Value.h"
#include "runtime/modules/ModuleManifest.h"

namespace rt {

class ZipArchive;

// A module file: a ZIP archive with the entry "module.xml" (see ModuleManifest) and any
// number of other entries, its files by path ("assets/images/logo.png", "definition.xml").
//
// Opening reads the archive's directory and module.xml only, under the budgets of ZipArchive:
// an entry whose path would leave the module, two entries whose paths normalise to the same
// one, too many entries or declared sizes over the budgets refuse the whole file. Each other
// entry is inflated when it is first read and stops as soon as it gives more than it
// declared; such an entry, or one whose checksum does not match, reads as missing, with a
// trace line naming it.
// Nothing in an archive is ever run: its code comes from the compiled-in bundle it names.
class ModuleArchive {
public:
    // The archive in `bytes`, or null with the reason in *error. The archive keeps its own
    // copy of the bytes (or takes them when moved in) to inflate entries later.
    static std::shared_ptr<ModuleArchive> open(const Bytes& bytes, std::string* error);
    static std::shared_ptr<ModuleArchive> open(Bytes&& bytes, std::string* error);
    ~ModuleArchive();
    ModuleArchive(const ModuleArchive&) = delete;
    ModuleArchive& operator=(const ModuleArchive&) = delete;

    const ModuleManifest& manifest() const { return manifest_; }
    // Whether the archive lists the entry (a damaged one included).
    bool has(const std::string& path) const;
    // The bytes of the entry, or null when there is none or it is damaged.
    std::shared_ptr<const Bytes> file(const std::string& path) const;
    // The entry as text (a leading byte-order mark dropped), or none.
    std::optional<std::string> text(const std::string& path) const;
    // Entry paths in sorted order, module.xml included; folders are not entries.
    std::vector<std::string> paths() const;

private:
    ModuleArchive() = default;
    static std::shared_ptr<ModuleArchive> openOwned(std::shared_ptr<const Bytes> bytes, std::string* error);

    std::unique_ptr<ZipArchive> zip_;
    ModuleManifest manifest_;
};

}  // namespace rt
