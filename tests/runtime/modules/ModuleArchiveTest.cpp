/*
 * Checks how ModuleArchive opens a zip, resolves paths and unpacks entries, using archives built
 * by hand whose headers may lie. Opening judges what the directory claims: entry count, declared
 * sizes and duplicate paths, with the reason for a refusal returned as a string. Contents are
 * judged when an entry is read, where a bad one gives null and an error line in the trace. Peak
 * memory is measured around both steps, so an archive that is refused after being unpacked would
 * still fail.
 */
#include "runtime/modules/ModuleArchive.h"

#include <gtest/gtest.h>

#include <functional>

#include "runtime/core/Trace.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/RawZip.h"

namespace rt {
namespace {

using test::peakDuring;
using test::RawZip;

// One MiB is 1048576 bytes, so the 64 MiB entry budget is 67108864, the figure that appears in one
// of the expected messages.
constexpr uint64_t kMiB = 1 << 20;

// A valid manifest that the archives here carry so that opening can get past it. It is stored
// uncompressed, and its declared size counts towards the total budget.
RawZip::Entry manifestEntry() {
    return RawZip::stored("module.xml", "<module width=\"640\" height=\"480\" frameRate=\"30\" rootClass=\"Main\" bundle=\"game\"/>");
}

// The CRC of `mebibytes` MiB of zero bytes, from zlib.
uint32_t zerosCrc(int mebibytes) {
    // One MiB is fed to the checksum again and again, so the expected value for 64 MiB is found
    // without holding 64 MiB.
    Bytes mib(kMiB, 0);
    uLong crc = ::crc32(0, nullptr, 0);
    for (int i = 0; i < mebibytes; ++i) crc = ::crc32(crc, mib.data(), static_cast<uInt>(mib.size()));
    return static_cast<uint32_t>(crc);
}

TEST(ModuleArchive, EntriesInflateOnFirstReadAndReadBackExactly) {
    Bytes binary;
    // All 256 byte values, so any text handling such as a stop at zero or a changed line end would
    // alter the result.
    for (int i = 0; i < 256; ++i) binary.push_back(static_cast<uint8_t>(i));
    // The long run of spaces makes the deflated form much shorter than the text, so handing back
    // the raw bytes could not pass.
    const std::string definition = "<game name=\"Wobbleton Stables\">" + std::string(5000, ' ') + "</game>";
    RawZip zip;
    zip.add(manifestEntry())
        .add(RawZip::stored("assets/", ""))
        .add(RawZip::stored("assets/images/logo.png", std::string(binary.begin(), binary.end())))
        .add(RawZip::deflated("definition.xml", Bytes(definition.begin(), definition.end())))
        .add({"big.bin", 8, RawZip::zeros(8), zerosCrc(8), 8 * kMiB});
    // Built before measuring, so the cost of making the zip is not counted against the archive.
    const Bytes bytes = zip.bytes();

    std::shared_ptr<ModuleArchive> archive;
    std::string error;
    // Opening inflates module.xml alone: far less than the 8 MiB entry.
    EXPECT_LT(peakDuring([&] { archive = ModuleArchive::open(bytes, &error); }),
              static_cast<int64_t>(bytes.size() + 64 * 1024));
    ASSERT_TRUE(archive) << error;
    EXPECT_EQ(archive->manifest().rootClass, "Main");
    // The paths come back sorted, not in the order they were added, and the directory entry
    // "assets/" is left out.
    EXPECT_EQ(archive->paths(),
              (std::vector<std::string>{"assets/images/logo.png", "big.bin", "definition.xml", "module.xml"}));
    // Lookups are normalised: a leading "./" is dropped and backslashes count as slashes, so this
    // finds assets/images/logo.png.
    EXPECT_TRUE(archive->has("./assets\\images/logo.png"));
    EXPECT_FALSE(archive->has("assets"));
    // A path that climbs out of the module matches nothing, although module.xml itself exists.
    EXPECT_FALSE(archive->file("../module.xml"));

    EXPECT_EQ(*archive->file("assets/images/logo.png"), binary);
    EXPECT_EQ(*archive->text("definition.xml"), definition);
    auto big = archive->file("big.bin");
    ASSERT_TRUE(big);
    EXPECT_EQ(big->size(), 8 * kMiB);
    EXPECT_EQ(RawZip::crc(*big), zerosCrc(8));
    // Compares the pointers, not the contents: the second read must hand out the same buffer.
    EXPECT_EQ(archive->file("big.bin"), big) << "an entry is inflated once";
}

TEST(ModuleArchive, BudgetsRefuseWithLittleMemory) {
    // One row of the table. A case either names a refusal or opens; after opening it may name an
    // entry to read, which either succeeds or fails with the given problem.
    struct Case {
        const char* name;
        std::function<RawZip()> build;
        std::string refusal;      // part of the open error; empty when the archive opens
        std::string read;         // the entry read after opening
        std::string readProblem;  // part of the error line; empty when the entry reads
        uint64_t readSize;        // the size it reads to
        uint64_t memory;          // most bytes held at once, besides the archive's copy
    };
    // The entry holds one byte and merely claims the given size, so budgets of many MiB are tested
    // with tiny archives.
    auto declaring = [](std::string name, uint64_t size) {
        auto e = RawZip::stored(std::move(name), "x");
        e.declaredSize = size;
        return e;
    };
    // The manifest is the first entry, so counting from 1 gives n in total: 4096 ends at "e/4095",
    // and 4097 is one too many.
    auto withEntries = [](int n) {
        RawZip zip;
        zip.add(manifestEntry());
        for (int i = 1; i < n; ++i) zip.add(RawZip::stored("e/" + std::to_string(i), ""));
        return zip;
    };
    // Allowance for bookkeeping and for unpacking small entries. It is far below the sizes
    // claimed, so unpacking before checking would exceed it.
    const uint64_t little = 2 * kMiB;
    const std::vector<Case> cases = {
        {"one entry declaring more than 64 MiB",
         [&] { return std::move(RawZip().add(manifestEntry()).add(declaring("huge.bin", 64 * kMiB + 1))); },
         "the entry \"huge.bin\" unpacks to more than 64 MiB", "", "", 0, little},
        {"entries declaring more than 256 MiB in all",
         [&] {
             // Five parts of 60 MiB claim 300 MiB. Each stays under the 64 MiB entry limit, so
             // just the total of 256 MiB can refuse this one.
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
             // "hello" has 5 bytes and the header claims 6. The archive still opens, and the
             // shortfall is found on reading.
             auto e = RawZip::stored("short.txt", "hello");
             e.declaredSize = 6;
             return std::move(RawZip().add(manifestEntry()).add(e));
         },
         "", "short.txt", "damaged", 0, little},
        {"wrong checksum",
         [] {
             // Flipping one bit guarantees a checksum that differs from the right one, whatever
             // that is.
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
             // The first part is smaller by the size of module.xml, so the four parts and the
             // manifest add up to exactly 256 MiB. This pins the limit as inclusive: the exact
             // total opens.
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
        // Opening and reading are measured together. In the case that declares 64 MiB but inflates
        // to 300, the peak may reach the declared size plus the small allowance, so unpacking has
        // to stop at the declared size.
        int64_t peak = peakDuring([&] {
            auto archive = ModuleArchive::open(bytes, &error);
            if (archive && !c.read.empty()) data = archive->file(c.read);
            // A successful open drops any text, so whatever is left in error comes from a refused
            // open. Read problems go to the trace instead.
            if (archive) error.clear();
            // With no entry named, the manifest is read, so data is set and the check below holds
            // for these cases too.
            if (archive && c.read.empty()) data = archive->file("module.xml");
        });
        EXPECT_LE(peak, static_cast<int64_t>(bytes.size() + c.memory));
        if (!c.refusal.empty()) {
            EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
            // A refused archive has nothing to read, so the remaining checks do not apply.
            continue;
        }
        EXPECT_EQ(error, "");
        if (c.readProblem.empty()) {
            ASSERT_TRUE(data);
            // Zero means the size is not checked, as for "e/4095", which reads successfully but is
            // empty.
            if (c.readSize) {
                EXPECT_EQ(data->size(), c.readSize);
            }
        } else {
            EXPECT_FALSE(data);
            // The line must name the entry as well as the problem, so a reader of the trace can
            // tell which file in the module is bad.
            EXPECT_TRUE(trace.errorText().find("the entry \"" + c.read + "\"") != std::string::npos) << trace.errorText();
            EXPECT_TRUE(trace.errorText().find(c.readProblem) != std::string::npos) << trace.errorText();
        }
    }
}

}  // namespace
}  // namespace rt
