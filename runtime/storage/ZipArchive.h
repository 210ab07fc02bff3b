#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/dynamic/Value.h"

namespace rt {

// The entries of a ZIP archive that came from outside (a module file, a clip file), by path.
//
// Opening reads the archive's directory only: entry paths are normalised (SafePath), and an
// entry whose path would leave the archive, two entries whose paths normalise to the same one,
// too many entries or declared sizes over the budgets below refuse the whole file. Each entry
// is inflated when it is first read, streaming into its buffer, and that stops as soon as the
// entry gives more than it declared: a small file claiming or inflating to a gigabyte costs
// neither the memory nor the time. Such an entry, or one whose checksum does not match, reads
// as missing, with the reason.
class ZipArchive {
public:
    // Budgets of one archive, near what a real module or clip file needs.
    static constexpr size_t kMaxEntries = 4096;
    static constexpr uint64_t kMaxEntryBytes = 64ull << 20;      // one entry, inflated
    static constexpr uint64_t kMaxUnpackedBytes = 256ull << 20;  // all entries, inflated

    // How the refusals name the file ("the module file") and what its entries must stay
    // inside ("the module").
    struct Names {
        std::string file;
        std::string inside;
    };

    // Whether the bytes start like a ZIP archive.
    static bool looksLikeZip(const Bytes& bytes);
    // The archive in `bytes`, kept to inflate entries later; or null with the reason in *error.
    static std::unique_ptr<ZipArchive> open(std::shared_ptr<const Bytes> bytes, const Names& names,
                                            std::string* error);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // Whether the archive lists the entry (a damaged one included).
    bool has(const std::string& path) const;
    // The bytes of the entry, inflated once; null when there is none, or when it is damaged,
    // with the reason in *problem ("the entry \"a.png\" is damaged: ...").
    std::shared_ptr<const Bytes> file(const std::string& path, std::string* problem = nullptr) const;
    // Entry paths in sorted order; folders are not entries.
    std::vector<std::string> paths() const;

private:
    struct Entry {
        uint64_t index = 0;
        uint64_t declaredSize = 0;
        uint64_t reserve = 0;               // buffer bytes taken before inflating
        std::shared_ptr<const Bytes> data;  // once inflated
        std::string problem;                // once found damaged
    };
    struct Zip;
    ZipArchive();
    // Inflates the entry into its buffer, or leaves the reason in entry.problem.
    void inflate(Entry& entry) const;

    std::shared_ptr<const Bytes> source_;
    std::unique_ptr<Zip> zip_;
    mutable std::map<std::string, Entry> entries_;
};

}  // namespace rt
