#include "runtime/modules/ModuleArchive.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>

#include "RawZip.h"
#include "runtime/core/Trace.h"

// Every allocation of this test program passes through here, so a test can see the most
// memory held at once while the archive reader works. Kept out of line: inlined, the compiler
// would mistake the size header for a stray pointer.
namespace {
std::atomic<int64_t> gLive{0};
std::atomic<int64_t> gPeak{0};
constexpr size_t kHeader = 16;
}  // namespace

__attribute__((noinline)) void* operator new(size_t n) {
    auto* block = static_cast<char*>(std::malloc(n + kHeader));
    if (!block) throw std::bad_alloc();
    *reinterpret_cast<size_t*>(block) = n;
    int64_t live = gLive += static_cast<int64_t>(n);
    for (int64_t peak = gPeak; live > peak && !gPeak.compare_exchange_weak(peak, live);) {
    }
    return block + kHeader;
}
__attribute__((noinline)) void operator delete(void* p) noexcept {
    if (!p) return;
    char* block = static_cast<char*>(p) - kHeader;
    gLive -= static_cast<int64_t>(*reinterpret_cast<size_t*>(block));
    std::free(block);
}
// The other plain forms go the same way, so that every block is freed by the function that
// matches the one that took it.
void* operator new[](size_t n) { return operator new(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept {
    try {
        return operator new(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, size_t) noexcept { operator delete(p); }
void operator delete[](void* p, size_t) noexcept { operator delete(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { operator delete(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { operator delete(p); }

namespace rt {
namespace {

using test::RawZip;

constexpr uint64_t kMiB = 1 << 20;

// The most bytes held at once during `work`, beyond what was held before.
int64_t peakDuring(const std::function<void()>& work) {
    gPeak = gLive.load();
    const int64_t before = gLive;
    work();
    return gPeak - before;
}

RawZip::Entry manifestEntry() {
    return RawZip::stored("module.xml", "<module width=\"640\" height=\"480\" frameRate=\"30\" rootClass=\"Main\" bundle=\"game\"/>");
}

// The CRC of `mebibytes` MiB of zero bytes, from zlib.
uint32_t zerosCrc(int mebibytes) {
    Bytes mib(kMiB, 0);
    uLong crc = ::crc32(0, nullptr, 0);
    for (int i = 0; i < mebibytes; ++i) crc = ::crc32(crc, mib.data(), static_cast<uInt>(mib.size()));
    return static_cast<uint32_t>(crc);
}

TEST(ModuleArchive, EntriesInflateOnFirstReadAndReadBackExactly) {
    Bytes binary;
    for (int i = 0; i < 256; ++i) binary.push_back(static_cast<uint8_t>(i));
    const std::string definition = "<game name=\"Wobbleton Stables\">" + std::string(5000, ' ') + "</game>";
    RawZip zip;
    zip.add(manifestEntry())
        .add(RawZip::stored("assets/", ""))
        .add(RawZip::stored("assets/images/logo.png", std::string(binary.begin(), binary.end())))
        .add(RawZip::deflated("definition.xml", Bytes(definition.begin(), definition.end())))
        .add({"big.bin", 8, RawZip::zeros(8), zerosCrc(8), 8 * kMiB});
    const Bytes bytes = zip.bytes();

    std::shared_ptr<ModuleArchive> archive;
    std::string error;
    // Opening inflates module.xml alone: far less than the 8 MiB entry.
    EXPECT_LT(peakDuring([&] { archive = ModuleArchive::open(bytes, &error); }),
              static_cast<int64_t>(bytes.size() + 64 * 1024));
    ASSERT_TRUE(archive) << error;
    EXPECT_EQ(archive->manifest().rootClass, "Main");
    EXPECT_EQ(archive->paths(),
              (std::vector<std::string>{"assets/images/logo.png", "big.bin", "definition.xml", "module.xml"}));
    EXPECT_TRUE(archive->has("./assets\\images/logo.png"));
    EXPECT_FALSE(archive->has("assets"));
    EXPECT_FALSE(archive->file("../module.xml"));

    EXPECT_EQ(*archive->file("assets/images/logo.png"), binary);
    EXPECT_EQ(*archive->text("definition.xml"), definition);
    auto big = archive->file("big.bin");
    ASSERT_TRUE(big);
    EXPECT_EQ(big->size(), 8 * kMiB);
    EXPECT_EQ(RawZip::crc(*big), zerosCrc(8));
    EXPECT_EQ(archive->file("big.bin"), big) << "an entry is inflated once";
}

TEST(ModuleArchive, BudgetsRefuseWithLittleMemory) {
    struct Case {
        const char* name;
        std::function<RawZip()> build;
        std::string refusal;      // part of the open error; empty when the archive opens
        std::string read;         // the entry read after opening
        std::string readProblem;  // part of the trace line; empty when the entry reads
        uint64_t readSize;        // the size it reads to
        uint64_t memory;          // most bytes held at once, besides the archive's copy
    };
    auto declaring = [](std::string name, uint64_t size) {
        auto e = RawZip::stored(std::move(name), "x");
        e.declaredSize = size;
        return e;
    };
    auto withEntries = [](int n) {
        RawZip zip;
        zip.add(manifestEntry());
        for (int i = 1; i < n; ++i) zip.add(RawZip::stored("e/" + std::to_string(i), ""));
        return zip;
    };
    const uint64_t little = 2 * kMiB;
    const std::vector<Case> cases = {
        {"one entry declaring more than 64 MiB",
         [&] { return std::move(RawZip().add(manifestEntry()).add(declaring("huge.bin", 64 * kMiB + 1))); },
         "the entry \"huge.bin\" unpacks to more than 64 MiB", "", "", 0, little},
        {"entries declaring more than 256 MiB in all",
         [&] {
             RawZip zip;
             zip.add(manifestEntry());
             for (int i = 0; i < 5; ++i) zip.add(declaring("part" + std::to_string(i), 60 * kMiB));
             return zip;
         },
         "the module file unpacks to more than 256 MiB", "", "", 0, little},
        {"lying header: declares 1000 bytes, inflates to 300 MiB",
         [] { return std::move(RawZip().add(manifestEntry()).add({"bomb.bin", 8, RawZip::zeros(300), 0, 1000})); }, "",
         "bomb.bin", "more than the 1000 bytes it declares", 0, little},
        {"lying header: declares the entry budget, inflates to 300 MiB",
         [] { return std::move(RawZip().add(manifestEntry()).add({"bomb.bin", 8, RawZip::zeros(300), 0, 64 * kMiB})); },
         "", "bomb.bin", "more than the 67108864 bytes it declares", 0, 64 * kMiB + little},
        {"declares more than it holds",
         [] {
             auto e = RawZip::stored("short.txt", "hello");
             e.declaredSize = 6;
             return std::move(RawZip().add(manifestEntry()).add(e));
         },
         "", "short.txt", "damaged", 0, little},
        {"wrong checksum",
         [] {
             auto e = RawZip::stored("crc.txt", "hello");
             e.crc ^= 1;
             return std::move(RawZip().add(manifestEntry()).add(e));
         },
         "", "crc.txt", "damaged", 0, little},
        {"more than 4096 entries", [&] { return withEntries(4097); }, "too many entries", "", "", 0, little},
        {"4096 entries open", [&] { return withEntries(4096); }, "", "e/4095", "", 0, little},
        {"an entry of exactly 64 MiB reads",
         [] { return std::move(RawZip().add(manifestEntry()).add({"full.bin", 8, RawZip::zeros(64), zerosCrc(64), 64 * kMiB})); },
         "", "full.bin", "", 64 * kMiB, 64 * kMiB + little},
        {"256 MiB in all opens",
         [&] {
             RawZip zip;
             zip.add(manifestEntry());
             // module.xml counts too.
             const uint64_t first = 64 * kMiB - manifestEntry().declaredSize;
             for (int i = 0; i < 4; ++i) zip.add(declaring("part" + std::to_string(i), i == 0 ? first : 64 * kMiB));
             return zip;
         },
         "", "", "", 0, little},
        {"two names for one path: doubled separator",
         [] { return std::move(RawZip().add(manifestEntry()).add(RawZip::stored("assets/a.png", "1")).add(RawZip::stored("assets//a.png", "2"))); },
         "two entries for \"assets/a.png\"", "", "", 0, little},
        {"two names for one path: backslash",
         [] { return std::move(RawZip().add(manifestEntry()).add(RawZip::stored("a\\b.xml", "1")).add(RawZip::stored("a/b.xml", "2"))); },
         "two entries for \"a/b.xml\"", "", "", 0, little},
        {"two names for one path: dot part",
         [] { return std::move(RawZip().add(RawZip::stored("./module.xml", "<module/>")).add(manifestEntry())); },
         "two entries for \"module.xml\"", "", "", 0, little},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = c.build().bytes();
        std::string error;
        TraceCapture trace;
        std::shared_ptr<const Bytes> data;
        int64_t peak = peakDuring([&] {
            auto archive = ModuleArchive::open(bytes, &error);
            if (archive && !c.read.empty()) data = archive->file(c.read);
            if (archive) error.clear();
            if (archive && c.read.empty()) data = archive->file("module.xml");
        });
        EXPECT_LE(peak, static_cast<int64_t>(bytes.size() + c.memory));
        if (!c.refusal.empty()) {
            EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
            continue;
        }
        EXPECT_EQ(error, "");
        if (c.readProblem.empty()) {
            ASSERT_TRUE(data);
            if (c.readSize) {
                EXPECT_EQ(data->size(), c.readSize);
            }
        } else {
            EXPECT_FALSE(data);
            EXPECT_TRUE(trace.contains("the entry \"" + c.read + "\"")) << trace.traceText();
            EXPECT_TRUE(trace.contains(c.readProblem)) << trace.traceText();
        }
    }
}

}  // namespace
}  // namespace rt
