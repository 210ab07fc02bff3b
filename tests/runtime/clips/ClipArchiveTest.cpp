/*
 * Builds zip files in memory, many of them with false headers or too many entries, and checks that
 * they are refused or read as missing without using much memory. A case goes through two stages:
 * open judges names, entry count and declared sizes, and file unpacks one entry and compares it
 * with what its header promised. Peak memory is measured around both. A last test takes the same
 * kind of damage through ClipFile, where it must end in an error that names the picture.
 */
#include "runtime/clips/ClipArchive.h"

#include <gtest/gtest.h>

#include <functional>

#include "runtime/clips/ClipFile.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/RawZip.h"

namespace rt {
namespace {

using test::peakDuring;
using test::RawZip;

// The 64-bit type carries over into the products below, such as 64 * kMiB = 67108864.
constexpr uint64_t kMiB = 1 << 20;

// A small valid document whose one picture points at pics/face.png, the entry that the last test
// makes lie about its size.
const char* kDoc = R"(<clips root="Main"><picture name="face" src="pics/face.png"/><symbol name="Main"/></clips>)";

// An entry that holds one byte but claims the given size, so a limit on declared sizes can be
// tested without building the data.
RawZip::Entry declaring(std::string name, uint64_t size) {
    auto e = RawZip::stored(std::move(name), "x");
    e.declaredSize = size;
    return e;
}

TEST(ClipArchive, BudgetsRefuseWithLittleMemory) {
    struct Case {
        const char* name;
        std::function<RawZip()> build;
        std::string refusal;      // part of the open error; empty when the archive opens
        std::string read;         // the entry read after opening
        std::string readProblem;  // part of the reason it reads as missing; empty when it reads
        // An entry may cost up to what it declares, so the case that declares 64 MiB is allowed
        // that plus the small margin; its 300 MiB of data would still break the limit.
        uint64_t memory;          // most bytes held at once, besides the archive's copy
    };
    // The count includes clips.xml, so the others are numbered 1 to n - 1: with 4096 entries the
    // last is pics/4095, which that case reads back.
    auto withEntries = [](int n) {
        RawZip zip;
        zip.add(RawZip::stored("clips.xml", kDoc));
        for (int i = 1; i < n; ++i) zip.add(RawZip::stored("pics/" + std::to_string(i), ""));
        return zip;
    };
    const uint64_t little = 2 * kMiB;
    const std::vector<Case> cases = {
        {"one entry declaring more than 64 MiB", [] { return std::move(RawZip().add(declaring("pics/huge.png", 64 * kMiB + 1))); },
         "the entry \"pics/huge.png\" unpacks to more than 64 MiB", "", "", little},
        {"entries declaring more than 256 MiB in all",
         [] {
             RawZip zip;
             // Five times 60 MiB is 300 MiB: each entry stays below the 64 MiB limit, so just the
             // limit on the sum can refuse the file.
             for (int i = 0; i < 5; ++i) zip.add(declaring("pics/" + std::to_string(i) + ".png", 60 * kMiB));
             return zip;
         },
         "the clip file unpacks to more than 256 MiB", "", "", little},
        {"lying header: declares 1000 bytes, inflates to 300 MiB",
         [] { return std::move(RawZip().add({"pics/bomb.png", 8, RawZip::zeros(300), 0, 1000})); }, "", "pics/bomb.png",
         "the entry \"pics/bomb.png\" is damaged: it unpacks to more than the 1000 bytes it declares", little},
        {"lying header: declares the entry budget, inflates to 300 MiB",
         [] { return std::move(RawZip().add({"pics/bomb.png", 8, RawZip::zeros(300), 0, 64 * kMiB})); }, "",
         "pics/bomb.png", "more than the 67108864 bytes it declares", 64 * kMiB + little},
        {"declares more than it holds",
         [] {
             auto e = RawZip::stored("clips.xml", kDoc);
             // One byte too many is enough, as the text itself and its checksum are left as they
             // were.
             e.declaredSize += 1;
             return std::move(RawZip().add(e));
         },
         "", "clips.xml", "the entry \"clips.xml\" is damaged", little},
        {"wrong checksum",
         [] {
             auto e = RawZip::stored("clips.xml", kDoc);
             // Flips one bit of the checksum while data and size stay right, so nothing but the
             // checksum can give the damage away.
             e.crc ^= 1;
             return std::move(RawZip().add(e));
         },
         "", "clips.xml", "the entry \"clips.xml\" is damaged", little},
        {"more than 4096 entries", [&] { return withEntries(4097); }, "has too many entries (more than 4096)", "", "", little},
        {"4096 entries open", [&] { return withEntries(4096); }, "", "pics/4095", "", little},
        {"two names for one path: doubled separator",
         [] { return std::move(RawZip().add(RawZip::stored("pics/a.png", "1")).add(RawZip::stored("pics//a.png", "2"))); },
         "the clip file has two entries for \"pics/a.png\"", "", "", little},
        {"two names for one path: backslash and dot part",
         [] { return std::move(RawZip().add(RawZip::stored("pics\\a.png", "1")).add(RawZip::stored("./pics/a.png", "2"))); },
         "the clip file has two entries for \"pics/a.png\"", "", "", little},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built before measuring begins, so the memory that building takes is not charged to the
        // archive.
        const Bytes bytes = c.build().bytes();
        std::string error, problem;
        std::shared_ptr<const Bytes> data;
        bool opened = false;
        // Opening and reading are measured together. The results live outside the call, so they
        // can be checked once the archive itself is gone.
        const int64_t peak = peakDuring([&] {
            auto archive = ClipArchive::open(bytes, &error);
            opened = archive != nullptr;
            if (archive && !c.read.empty()) data = archive->file(c.read, &problem);
        });
        // The size of the zip is added because the archive keeps a copy of it.
        EXPECT_LE(peak, static_cast<int64_t>(bytes.size() + c.memory));
        if (!c.refusal.empty()) {
            EXPECT_FALSE(opened);
            EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
            // A refused file has no archive to read from, so the checks on reading do not apply.
            continue;
        }
        ASSERT_TRUE(opened) << error;
        if (c.readProblem.empty()) {
            EXPECT_TRUE(data);
            // A successful read must leave the reason empty, and not just return data.
            EXPECT_EQ(problem, "");
        } else {
            EXPECT_FALSE(data);
            EXPECT_NE(problem.find(c.readProblem), std::string::npos) << problem;
        }
    }
}

// Through the clip file: a picture that inflates past what it declares refuses the file,
// naming the entry, without the memory its data would take.
TEST(ClipArchive, ALyingPictureRefusesItsClipFileWithLittleMemory) {
    // The picture claims 4096 bytes and inflates to 300 MiB, while clips.xml is sound, so loading
    // gets as far as the picture before it fails.
    const Bytes bytes = RawZip()
                            .add(RawZip::stored("clips.xml", kDoc))
                            .add({"pics/face.png", 8, RawZip::zeros(300), 0, 4096})
                            .bytes();
    std::string error;
    std::shared_ptr<ClipFile> file;
    const int64_t peak = peakDuring([&] { file = ClipFile::load(bytes, &error); });
    // Far below 300 MiB: unpacking has to stop near the declared size and not find out the true
    // length afterwards.
    EXPECT_LE(peak, static_cast<int64_t>(bytes.size() + 2 * kMiB));
    EXPECT_FALSE(file);
    // The message joins two layers: the clip file gives the picture's name and path, the archive
    // gives the reason.
    EXPECT_NE(error.find("\"face\" (pics/face.png) cannot be loaded: the entry \"pics/face.png\" is damaged: it unpacks "
                         "to more than the 4096 bytes it declares"),
              std::string::npos)
        << error;
}

}  // namespace
}  // namespace rt
