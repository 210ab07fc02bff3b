/*
 * Reads ZIP archives through libzip in two steps. open checks the archive's directory and fills
 * entries_ under normalised paths; file inflates an entry on the first request and stores its data
 * or its problem, so later requests repeat no work. Lookups normalise their path too, so "a\b" and
 * "a/b" find the same entry. libzip reads straight from the bytes in source_, which therefore have
 * to stay unchanged as long as the archive is open.
 */
#include "runtime/storage/ZipArchive.h"

#include <zip.h>

#include <algorithm>
#include <array>

#include "runtime/storage/SafePath.h"

namespace rt {

namespace {

// Bytes inflated per read call.
constexpr size_t kReadChunk = 64 * 1024;
// Deflate gives at most about 1032 bytes per compressed byte; an entry's buffer is reserved
// for no more than its compressed bytes can honestly inflate to.
constexpr uint64_t kMaxInflateRatio = 1032;

// Closes the entry on each return from inflate().
struct ZipFile {
    zip_file_t* file = nullptr;
    ~ZipFile() {
        if (file) zip_fclose(file);
    }
};

std::unique_ptr<ZipArchive> fail(std::string* error, const std::string& text) {
    if (error) *error = text;
    return nullptr;
}

// Whole mebibytes, rounded down: 64 << 20 gives "64 MiB".
std::string mib(uint64_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

}  // namespace

// Closes the archive on every way out.
struct ZipArchive::Zip {
    zip_t* zip = nullptr;
    ~Zip() {
        // Discarding frees the archive without writing anything back.
        if (zip) zip_discard(zip);
    }
};

ZipArchive::ZipArchive() : zip_(std::make_unique<Zip>()) {}
// Defaulted here, where Zip is a complete type. Members are destroyed in reverse order, so zip_
// closes before source_ releases the bytes.
ZipArchive::~ZipArchive() = default;

bool ZipArchive::looksLikeZip(const Bytes& b) {
    // 3, 4 marks the header of a first entry; 5, 6 marks the end record, which is all an empty
    // archive has.
    return b.size() >= 4 && b[0] == 'P' && b[1] == 'K' && ((b[2] == 3 && b[3] == 4) || (b[2] == 5 && b[3] == 6));
}

std::unique_ptr<ZipArchive> ZipArchive::open(std::shared_ptr<const Bytes> bytes, const Names& names,
                                             std::string* error) {
    if (!bytes || bytes->empty()) return fail(error, names.file + " is empty");
    auto archive = std::unique_ptr<ZipArchive>(new ZipArchive());
    archive->source_ = std::move(bytes);

    zip_error_t zerr;
    zip_error_init(&zerr);
    // The 0 tells libzip not to free the buffer, which stays with source_.
    zip_source_t* src = zip_source_buffer_create(archive->source_->data(), archive->source_->size(), 0, &zerr);
    if (!src) {
        // The message is copied before zip_error_fini, which may free its text.
        std::string text = "cannot read " + names.file + ": " + zip_error_strerror(&zerr);
        zip_error_fini(&zerr);
        return fail(error, text);
    }
    // On success the archive owns src and frees it when discarded; on failure it is still ours,
    // hence the zip_source_free below.
    archive->zip_->zip = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &zerr);
    if (!archive->zip_->zip) {
        zip_source_free(src);
        std::string text = names.file + " is not a valid archive: " + zip_error_strerror(&zerr);
        zip_error_fini(&zerr);
        return fail(error, text);
    }
    zip_error_fini(&zerr);
    zip_t* zip = archive->zip_->zip;

    zip_int64_t count = zip_get_num_entries(zip, 0);
    if (count < 0 || static_cast<uint64_t>(count) > kMaxEntries)
        return fail(error, names.file + " has too many entries (more than " + std::to_string(kMaxEntries) + ")");
    uint64_t declared = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // The valid bits tell which fields libzip filled in; the checks below rely on these three.
        if (zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
            !(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_COMP_SIZE))
            return fail(error, names.file + " has an unreadable entry");
        std::string name = st.name;
        // Folders count towards kMaxEntries but are not listed.
        if (!name.empty() && name.back() == '/') continue;  // a folder
        auto clean = SafePath::normalise(name);
        if (!clean) return fail(error, names.file + " has an entry outside " + names.inside + ": \"" + name + "\"");
        if (st.size > kMaxEntryBytes)
            return fail(error, "the entry \"" + name + "\" unpacks to more than " + mib(kMaxEntryBytes));
        // The sum cannot wrap: it is at most 256 MiB before an entry of at most 64 MiB is added.
        declared += st.size;
        if (declared > kMaxUnpackedBytes) return fail(error, names.file + " unpacks to more than " + mib(kMaxUnpackedBytes));
        Entry entry;
        entry.index = static_cast<uint64_t>(i);
        entry.declaredSize = st.size;
        // Reserving what the entry declares is safe up to what its compressed bytes can give.
        entry.reserve = std::min<uint64_t>(st.size, st.comp_size * kMaxInflateRatio + kReadChunk);
        // emplace leaves an existing path alone and reports it, so "a/b" and "./a/b" in one
        // archive are refused.
        if (!archive->entries_.emplace(*clean, std::move(entry)).second)
            return fail(error, names.file + " has two entries for \"" + *clean + "\"");
    }
    return archive;
}

// Ends with either data or a problem set. An entry of zero bytes gets an empty buffer, not null,
// so it differs from a missing one.
void ZipArchive::inflate(Entry& entry) const {
    ZipFile f;
    f.file = zip_fopen_index(zip_->zip, entry.index, 0);
    if (!f.file) {
        entry.problem = std::string("cannot be opened: ") + zip_strerror(zip_->zip);
        return;
    }
    auto data = std::make_shared<Bytes>();
    // 100 compressed bytes that declare 64 MiB reserve only 100 * 1032 + 65536 = 168736 bytes.
    data->reserve(static_cast<size_t>(entry.reserve));
    std::array<uint8_t, kReadChunk> chunk;
    for (;;) {
        // A checksum mismatch also shows up here, as an error once the end of the entry is
        // reached.
        zip_int64_t got = zip_fread(f.file, chunk.data(), chunk.size());
        if (got < 0) {
            entry.problem = std::string("is damaged: ") + zip_file_strerror(f.file);
            return;
        }
        if (got == 0) break;
        // Tested before the chunk is added, so the buffer never holds more than the declared size.
        if (data->size() + static_cast<uint64_t>(got) > entry.declaredSize) {
            entry.problem = "is damaged: it unpacks to more than the " + std::to_string(entry.declaredSize) +
                            " bytes it declares";
            return;
        }
        data->insert(data->end(), chunk.begin(), chunk.begin() + got);
    }
    if (data->size() != entry.declaredSize) {
        entry.problem = "is damaged: it unpacks to " + std::to_string(data->size()) + " of the " +
                        std::to_string(entry.declaredSize) + " bytes it declares";
        return;
    }
    // Set last, so partly inflated bytes are never handed out.
    entry.data = std::move(data);
}

bool ZipArchive::has(const std::string& path) const {
    auto clean = SafePath::normalise(path);
    return clean && entries_.count(*clean);
}

// A refused or unknown path gives null and leaves *problem untouched, which sets it apart from a
// damaged entry. Though const, the call may change the entry, so threads sharing an archive need a
// lock around it.
std::shared_ptr<const Bytes> ZipArchive::file(const std::string& path, std::string* problem) const {
    auto clean = SafePath::normalise(path);
    if (!clean) return nullptr;
    auto it = entries_.find(*clean);
    if (it == entries_.end()) return nullptr;
    Entry& entry = it->second;
    if (!entry.data && entry.problem.empty()) inflate(entry);
    if (!entry.problem.empty() && problem) *problem = "the entry \"" + *clean + "\" " + entry.problem;
    return entry.data;
}

std::vector<std::string> ZipArchive::paths() const {
    std::vector<std::string> out;
    // The map keeps its keys ordered, which gives the sorted result.
    for (const auto& entry : entries_) out.push_back(entry.first);
    return out;
}

}  // namespace rt
