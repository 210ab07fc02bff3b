#pragma once
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/dynamic/Value.h"

namespace rt::test {

// A ZIP archive written byte by byte, so that an entry can declare any size and checksum
// whatever its data holds. Compression and checksums come from zlib.
class RawZip {
public:
    struct Entry {
        std::string name;
        uint16_t method = 0;  // 0 stored, 8 deflated
        Bytes data;           // as stored in the archive
        uint32_t crc = 0;
        uint64_t declaredSize = 0;
    };

    // An entry whose header tells the truth about `content`.
    static Entry stored(std::string name, const std::string& content) {
        Bytes b(content.begin(), content.end());
        return {std::move(name), 0, b, crc(b), b.size()};
    }
    static Entry deflated(std::string name, const Bytes& content) {
        return {std::move(name), 8, deflate(content), crc(content), content.size()};
    }

    static uint32_t crc(const Bytes& b) {
        return static_cast<uint32_t>(::crc32(::crc32(0, nullptr, 0), b.data(), static_cast<uInt>(b.size())));
    }

    // Raw deflate data of `content`.
    static Bytes deflate(const Bytes& content) {
        z_stream z{};
        deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
        Bytes out(deflateBound(&z, content.size()));
        z.next_in = const_cast<Bytef*>(content.data());
        z.avail_in = static_cast<uInt>(content.size());
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        ::deflate(&z, Z_FINISH);
        out.resize(z.total_out);
        deflateEnd(&z);
        return out;
    }

    // Raw deflate data that inflates to `mebibytes` MiB of zero bytes, made small and fast: one
    // MiB compressed up to a full flush (after which nothing refers back), repeated, then the
    // final block.
    static Bytes zeros(int mebibytes) {
        z_stream z{};
        deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
        Bytes mib(1 << 20, 0), part(deflateBound(&z, mib.size()) + 64), end(64);
        z.next_in = mib.data();
        z.avail_in = static_cast<uInt>(mib.size());
        z.next_out = part.data();
        z.avail_out = static_cast<uInt>(part.size());
        ::deflate(&z, Z_FULL_FLUSH);
        part.resize(part.size() - z.avail_out);
        z.next_out = end.data();
        z.avail_out = static_cast<uInt>(end.size());
        ::deflate(&z, Z_FINISH);
        end.resize(end.size() - z.avail_out);
        deflateEnd(&z);
        Bytes out;
        for (int i = 0; i < mebibytes; ++i) out.insert(out.end(), part.begin(), part.end());
        out.insert(out.end(), end.begin(), end.end());
        return out;
    }

    RawZip& add(Entry e) {
        entries_.push_back(std::move(e));
        return *this;
    }

    Bytes bytes() const {
        Bytes out, directory;
        for (const auto& e : entries_) {
            const uint32_t offset = static_cast<uint32_t>(out.size());
            header(out, 0x04034b50, e, false, 0);
            out.insert(out.end(), e.data.begin(), e.data.end());
            header(directory, 0x02014b50, e, true, offset);
        }
        const uint32_t dirOffset = static_cast<uint32_t>(out.size());
        out.insert(out.end(), directory.begin(), directory.end());
        put32(out, 0x06054b50);
        put16(out, 0);
        put16(out, 0);
        put16(out, static_cast<uint16_t>(entries_.size()));
        put16(out, static_cast<uint16_t>(entries_.size()));
        put32(out, static_cast<uint32_t>(directory.size()));
        put32(out, dirOffset);
        put16(out, 0);
        return out;
    }

private:
    static void put16(Bytes& b, uint16_t v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    }
    static void put32(Bytes& b, uint32_t v) {
        put16(b, static_cast<uint16_t>(v));
        put16(b, static_cast<uint16_t>(v >> 16));
    }
    static void header(Bytes& b, uint32_t signature, const Entry& e, bool central, uint32_t offset) {
        put32(b, signature);
        if (central) put16(b, 20);  // made by
        put16(b, 20);               // needed to extract
        put16(b, 0);                // flags
        put16(b, e.method);
        put16(b, 0);       // time
        put16(b, 0x21);    // date: 1980-01-01
        put32(b, e.crc);
        put32(b, static_cast<uint32_t>(e.data.size()));
        put32(b, static_cast<uint32_t>(e.declaredSize));
        put16(b, static_cast<uint16_t>(e.name.size()));
        put16(b, 0);  // extra field
        if (central) {
            put16(b, 0);  // comment
            put16(b, 0);  // disk
            put16(b, 0);  // internal attributes
            put32(b, 0);  // external attributes
            put32(b, offset);
        }
        b.insert(b.end(), e.name.begin(), e.name.end());
    }

    std::vector<Entry> entries_;
};

}  // namespace rt::test
