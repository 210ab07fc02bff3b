/*
 * Turns fuzz bytes into a recipe of archive entries and byte patches, and builds that recipe into
 * a ZIP in memory with libzip. Decoding and encoding share one layout: a patch count, the patches,
 * then entries until the input ends. Building lets libzip write a regular archive first, then
 * overwrites the claimed sizes in its headers, and applies the patches last, so a patch can also
 * hit a claim.
 */
#include "fuzz/ModuleEntries.h"

#include <zip.h>

#include <algorithm>

namespace wobfuzz {

namespace {

class Reader {
public:
    // The bytes are borrowed, so the input must outlive the reader. Past the end, single bytes and
    // the missing parts of numbers read as zero.
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool done() const { return at_ >= size_; }
    uint8_t byte() { return done() ? 0 : data_[at_++]; }
    uint32_t u32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t{byte()} << (8 * i);
        return v;
    }
    // Cuts n to what is left: with 7 of 10 bytes read, asking for 200 gives 3. A huge fuzzed
    // length therefore allocates no more than the input holds.
    std::vector<uint8_t> bytes(size_t n) {
        n = std::min(n, size_ - std::min(at_, size_));
        std::vector<uint8_t> out(data_ + at_, data_ + at_ + n);
        at_ += n;
        return out;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

void putU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Little-endian, as ZIP stores its numbers. There is no bounds check here, so callers first make
// sure the record fits.
uint32_t getU32(const std::vector<uint8_t>& b, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t{b[at + i]} << (8 * i);
    return v;
}
uint16_t getU16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }
void setU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// ZIP record layout (the format's application note): the end record, central directory
// entries and local headers, with the offsets of the fields used here.
constexpr uint32_t kEndSignature = 0x06054b50, kCentralSignature = 0x02014b50, kLocalSignature = 0x04034b50;
constexpr size_t kEndSize = 22, kCentralSize = 46, kLocalSize = 30;

// Writes the claimed unpacked size over the true one in the central directory entry and the
// local header of each named entry of a built archive.
void writeClaims(std::vector<uint8_t>& zip, const std::vector<std::pair<std::string, uint32_t>>& claims) {
    if (claims.empty() || zip.size() < kEndSize) return;
    const size_t end = zip.size() - kEndSize;  // libzip writes no archive comment
    if (getU32(zip, end) != kEndSignature) return;
    const size_t count = getU16(zip, end + 10);
    size_t at = getU32(zip, end + 16);
    // The walk ends at the first record that does not fit or lacks the signature, whatever the
    // count says.
    for (size_t i = 0; i < count && at + kCentralSize <= zip.size() && getU32(zip, at) == kCentralSignature; ++i) {
        const size_t nameLength = getU16(zip, at + 28);
        const size_t next = at + kCentralSize + nameLength + getU16(zip, at + 30) + getU16(zip, at + 32);
        if (at + kCentralSize + nameLength > zip.size()) return;
        const std::string name(zip.begin() + static_cast<long>(at + kCentralSize),
                               zip.begin() + static_cast<long>(at + kCentralSize + nameLength));
        // Matching is by name; when two claims share a name, the later one wins.
        for (const auto& [claimed, size] : claims) {
            if (claimed != name) continue;
            // Only the unpacked size changes, here and in the local header; the packed data and
            // its size stay as written.
            setU32(zip, at + 24, size);
            const size_t local = getU32(zip, at + 42);
            if (local + kLocalSize <= zip.size() && getU32(zip, local) == kLocalSignature) setU32(zip, local + 22, size);
        }
        at = next;
    }
}

// The bytes written into a libzip source opened on an empty buffer.
std::vector<uint8_t> contentsOf(zip_source_t* src) {
    std::vector<uint8_t> out;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_stat(src, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || zip_source_open(src) != 0) return out;
    out.resize(st.size);
    zip_int64_t got = out.empty() ? 0 : zip_source_read(src, out.data(), out.size());
    zip_source_close(src);
    // A failed read gives no bytes, and a short one gives just the bytes that arrived.
    out.resize(got < 0 ? 0 : static_cast<size_t>(got));
    return out;
}

}  // namespace

ZipRecipe ZipRecipe::decode(const uint8_t* data, size_t size) {
    Reader in(data, size);
    ZipRecipe recipe;
    // The remainder keeps the count between 0 and 7: a first byte of 10 asks for two patches.
    const int patches = in.byte() % 8;
    for (int i = 0; i < patches && !in.done(); ++i) {
        ZipPatch p;
        p.offset = in.u32();
        p.mask = in.byte();
        recipe.patches.push_back(p);
    }
    // Each pass takes at least the flags byte, so the loop ends. The bytes 00 01 41 02 00 00 00 10
    // 20 give a deflated file "A" holding 10 20.
    while (!in.done()) {
        ZipEntry e;
        const uint8_t flags = in.byte();
        e.stored = flags & 1;
        e.folder = flags & 2;
        std::vector<uint8_t> name = in.bytes(in.byte());
        e.name.assign(name.begin(), name.end());
        e.data = in.bytes(in.u32());
        if (flags & 4) e.claimedSize = in.u32();
        recipe.entries.push_back(std::move(e));
    }
    return recipe;
}

std::vector<uint8_t> ZipRecipe::encode() const {
    std::vector<uint8_t> out;
    out.push_back(static_cast<uint8_t>(patches.size()));
    for (const ZipPatch& p : patches) {
        putU32(out, p.offset);
        out.push_back(p.mask);
    }
    for (const ZipEntry& e : entries) {
        out.push_back(static_cast<uint8_t>((e.stored ? 1 : 0) | (e.folder ? 2 : 0) | (e.claimedSize ? 4 : 0)));
        // The length is a single byte, so a longer name is cut to 255.
        const size_t n = std::min<size_t>(e.name.size(), 255);
        out.push_back(static_cast<uint8_t>(n));
        out.insert(out.end(), e.name.begin(), e.name.begin() + static_cast<long>(n));
        putU32(out, static_cast<uint32_t>(e.data.size()));
        out.insert(out.end(), e.data.begin(), e.data.end());
        if (e.claimedSize) putU32(out, *e.claimedSize);
    }
    return out;
}

std::vector<uint8_t> ZipRecipe::build(std::vector<bool>* added) const {
    if (added) added->assign(entries.size(), false);
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &err);
    zip_error_fini(&err);
    if (!src) return {};
    zip_error_init(&err);
    zip_t* zip = zip_open_from_source(src, ZIP_TRUNCATE, &err);
    zip_error_fini(&err);
    if (!zip) {
        zip_source_free(src);
        return {};
    }
    // Closing the archive gives up its reference to the source; this extra one keeps the buffer
    // readable afterwards and is released below.
    zip_source_keep(src);
    for (size_t i = 0; i < entries.size(); ++i) {
        const ZipEntry& e = entries[i];
        zip_int64_t index = -1;
        if (e.folder) {
            index = zip_dir_add(zip, e.name.c_str(), ZIP_FL_ENC_UTF_8);
        } else {
            // libzip does not copy these bytes, so the entry's data must stay unchanged until the
            // archive is closed.
            zip_source_t* data = zip_source_buffer(zip, e.data.data(), e.data.size(), 0);
            if (!data) continue;
            index = zip_file_add(zip, e.name.c_str(), data, ZIP_FL_ENC_UTF_8);
            if (index < 0) {
                // The archive takes over the data source only when the add succeeds; a refused
                // entry is skipped and its flag stays false.
                zip_source_free(data);
                continue;
            }
            zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), e.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
        }
        if (index >= 0 && added) (*added)[i] = true;
    }
    std::vector<std::pair<std::string, uint32_t>> claims;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].claimedSize && (!added || (*added)[i])) claims.emplace_back(entries[i].name, *entries[i].claimedSize);
    std::vector<uint8_t> out;
    if (zip_close(zip) == 0) {
        out = contentsOf(src);
    } else {
        // A failed close leaves the archive open, so it is discarded and the result stays empty.
        zip_discard(zip);
    }
    zip_source_free(src);
    writeClaims(out, claims);
    // Offsets wrap round the archive: 1000 in 300 bytes hits byte 100. An empty archive is
    // skipped, as the remainder would divide by zero.
    if (!out.empty())
        for (const ZipPatch& p : patches) out[p.offset % out.size()] ^= p.mask;
    return out;
}

}  // namespace wobfuzz
