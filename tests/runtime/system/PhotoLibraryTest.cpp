/*
 * Checks that photo libraries take pictures or PNG bytes at once but answer later, on the event
 * loop, through a pair of callbacks. The folder library writes real files into a temporary folder,
 * which are read back and decoded. The recording and unavailable libraries show that success,
 * failure and refusal follow the same timing. In each test the answers are collected in a small
 * struct and checked after a frame of the loop has run.
 */
#include "runtime/system/PhotoLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "runtime/core/Clock.h"
#include "runtime/graphics/BitmapData.h"
#include "runtime/graphics/ImageCodec.h"
#include "runtime/system/SystemPorts.h"
#include "tests/runtime/system/TempFolder.h"

namespace rt {
namespace {

namespace fs = std::filesystem;

// Collects the answers of a library.
struct Answers {
    int complete = 0;
    std::vector<std::string> errors;
    // The callbacks keep a pointer to this object, so it must stay in place until the loop has
    // delivered the answers.
    PhotoLibrary::Handlers handlers() {
        return {[this] { ++complete; }, [this](const std::string& e) { errors.push_back(e); }};
    }
};

class PhotoLibraryTest : public ::testing::Test {
protected:
    PhotoLibraryTest() : loop(clock) {}
    // Declared before the loop because members are built in this order and the loop's constructor
    // is given the clock.
    ManualClock clock;
    EventLoop loop;
    testing::TempFolder dir;
};

TEST_F(PhotoLibraryTest, FolderLibraryWritesEachPictureAsANewPng) {
    FolderPhotoLibrary library(loop, dir / "Pictures", "Wobbleton");
    auto picture = BitmapData::create(3, 2, false, 0xFF336699);
    Answers answers;
    library.addPicture(*picture, answers.handlers());
    // Disposing before the loop runs shows that the pixels are not read from the bitmap later,
    // when the answer is delivered.
    picture->dispose();  // the library took the picture as it was
    library.addPicture(*BitmapData::create(1, 1), answers.handlers());
    EXPECT_EQ(answers.complete, 0) << "answers come on the loop";
    loop.runFrame();
    EXPECT_EQ(answers.complete, 2);
    EXPECT_TRUE(answers.errors.empty());

    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(dir / "Pictures")) files.push_back(e.path().string());
    ASSERT_EQ(files.size(), 2u);
    // The second picture of the same second gets "-2" in its name.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.size() < b.size(); });
    std::vector<std::pair<int, int>> sizes;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto decoded = decodeImage(png.data(), png.size());
        ASSERT_TRUE(decoded) << file;
        sizes.emplace_back(decoded->width(), decoded->height());
    }
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{3, 2}, {1, 1}}));
    EXPECT_EQ(library.lastPath(), files[1]);
    // A match at position 0 means the file name starts with the prefix given to the library.
    EXPECT_EQ(fs::path(files[0]).filename().string().rfind("Wobbleton-", 0), 0u);
}

TEST_F(PhotoLibraryTest, FolderLibraryErrors) {
    // A regular file in the middle of the path makes it impossible to create "file/Pictures"
    // beneath it.
    std::ofstream(dir / "file") << "x";
    struct Case {
        std::string folder;
        Bytes bytes;
    };
    const std::vector<Case> cases = {
        {dir / "file/Pictures", encodePng(*BitmapData::create(1, 1))},  // the folder cannot exist
        {dir / "Pictures", Bytes{1, 2, 3}},                             // not a PNG
    };
    for (const auto& c : cases) {
        FolderPhotoLibrary library(loop, c.folder);
        Answers answers;
        library.addPng(c.bytes, answers.handlers());
        loop.runFrame();
        EXPECT_EQ(answers.complete, 0) << c.folder;
        ASSERT_EQ(answers.errors.size(), 1u) << c.folder;
        EXPECT_FALSE(answers.errors[0].empty());
    }
    // Rejected bytes may leave the folder behind, but there must be no file in it.
    EXPECT_FALSE(fs::exists(dir / "Pictures") && !fs::is_empty(dir / "Pictures"));
}

TEST_F(PhotoLibraryTest, FakesAndStandInAnswerLater) {
    RecordingPhotoLibrary recording(loop);
    UnavailablePhotoLibrary unavailable(loop);
    Answers ok, failed, refused;
    recording.addPicture(*BitmapData::create(2, 2), ok.handlers());
    // Set after the first call and before the loop runs: the first picture still succeeds, so the
    // outcome is fixed when the call is made, not when the answer is delivered.
    recording.failWith = "disk full";
    recording.addPng(Bytes{1}, failed.handlers());
    unavailable.addPng(Bytes{1}, refused.handlers());
    // The sum is zero only if none of the three libraries answered inside the call itself.
    EXPECT_EQ(ok.complete + failed.errors.size() + refused.errors.size(), 0u);
    loop.runFrame();
    EXPECT_EQ(ok.complete, 1);
    EXPECT_EQ(failed.errors, (std::vector<std::string>{"disk full"}));
    EXPECT_EQ(refused.errors.size(), 1u);
    EXPECT_EQ(recording.pictures.size(), 1u);
    EXPECT_FALSE(unavailable.supported());

    // The application's default library is the stand-in; it answers on the current loop.
    SystemPorts::reset();
    EventLoop::setCurrent(&loop);
    Answers standIn;
    SystemPorts::photoLibrary().addPng(Bytes{1}, standIn.handlers());
    loop.runFrame();
    EXPECT_EQ(standIn.errors.size(), 1u);
    EventLoop::setCurrent(nullptr);
}

TEST_F(PhotoLibraryTest, AnswerOfAKilledOwnerIsDropped) {
    RecordingPhotoLibrary recording(loop);
    const OwnerId module = Owners::create("module");
    Answers answers;
    {
        // Work queued inside this scope belongs to the module. The answer is already waiting when
        // the module is killed, and the next frame must discard it rather than call into a dead
        // owner.
        OwnerScope scope(module);
        recording.addPng(Bytes{1}, answers.handlers());
    }
    Owners::kill(module);
    loop.runFrame();
    EXPECT_EQ(answers.complete, 0);
}

}  // namespace
}  // namespace rt
