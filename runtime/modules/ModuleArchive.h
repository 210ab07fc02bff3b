#pragma once
#include <cstdint>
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
//
// Opening reads the archive's directory only (and module.xml): entry paths are normalised,
// and an entry whose path would leave the module, two entries whose paths normalise to the
// same one, too many entries or declared sizes over the budgets below refuse the whole file.
// Each other entry is inflated when it is first read, streaming into its buffer, and that
// stops as soon as the entry gives more than it declared: a small file claiming or inflating
// to a gigabyte costs neither the memory nor the time. Such an entry, or one whose checksum
// does not match, reads as missing, with a trace line naming it.
// Nothing in an archive is ever run: its code comes from the compiled-in bundle it names.
class ModuleArchive {
public:
    // Budgets of one archive, near what a real module needs.
    static constexpr size_t kMaxEntries = 4096;
    static constexpr uint64_t kMaxEntryBytes = 64ull << 20;       // one entry, inflated
    static constexpr uint64_t kMaxUnpackedBytes = 256ull << 20;   // all entries, inflated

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
    struct Entry {
        uint64_t index = 0;
        uint64_t declaredSize = 0;
        uint64_t reserve = 0;               // buffer bytes taken before inflating
        std::shared_ptr<const Bytes> data;  // once inflated
        std::string problem;                // once found damaged
    };
    ModuleArchive() = default;
    static std::shared_ptr<ModuleArchive> openOwned(std::shared_ptr<Bytes> bytes, std::string* error);
    // Inflates the entry into its buffer, or leaves the reason in entry.problem.
    void inflate(Entry& entry) const;

    std::shared_ptr<Bytes> source_;
    struct Zip;
    std::unique_ptr<Zip> zip_;
    ModuleManifest manifest_;
    mutable std::map<std::string, Entry> entries_;
};

}  // namespace rt
