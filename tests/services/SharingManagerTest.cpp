/*
 * Runs picture and text sharing from the call down to the share sheet, with a fake sheet that
 * decodes the file at the moment it is handed over. The fixture moves the documents folder into
 * temporary storage, loads the application id and store address that the invitation link needs,
 * and collects the wrapper's debug lines. A test can then compare the file, the message and the
 * log of one share. Settings, addresses, managers and folders are process-wide, so the fixture
 * sets them up before a test and puts them back after it. Calls enter either through the static
 * functions or through the host's seam.
 */
#include "services/SharingManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/QVGameWrapper.h"
#include "qvgamewrapper/ServiceAddresses.h"
#include "qvgamewrapper/seams/ISharingManager.h"
#include "runtime/core/Trace.h"
#include "runtime/graphics/BitmapData.h"
#include "runtime/graphics/JpegCodec.h"
#include "runtime/storage/AppFolders.h"
#include "runtime/system/ShareSheet.h"
#include "runtime/system/SystemPorts.h"
#include "services/tracking/TrackingManager.h"
#include "tests/services/ServiceTestSupport.h"

namespace services {
namespace {

namespace fs = std::filesystem;

// The link expected from the fixture's settings: the googlePlayStore address, then the id
// com.example.dressup with "air." in front. The "=" inside the referrer value is escaped as %3D,
// so it stays part of that one value.
constexpr const char* kStoreLink =
    "https://play.google.com/store/apps/details?id=air.com.example.dressup&referrer=utm_source%3DshareImage";

// A share sheet that, at the moment it is handed a file, reads the picture in it.
class InspectingShareSheet final : public rt::ShareSheet {
public:
    // Size and corner keep their zeros when the file is missing or does not decode, so a size
    // check in a test also proves that a readable picture was there.
    struct Share {
        std::string path, title, message;
        int width = 0, height = 0;  // of the picture in the file at share time
        uint32_t corner = 0;
    };
    bool supported() const override { return true; }
    bool shareText(const std::string& title, const std::string& message) override {
        shares.push_back({"", title, message});
        return true;
    }
    // The file has to be read inside this call. Shares reuse one path, so looking at it after two
    // shares would show the second picture for both.
    bool shareFile(const std::string& path, const std::string& title, const std::string& message) override {
        Share s{path, title, message};
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string error;
        // A failed decode is not reported here. The share is still recorded, with a size of 0 by
        // 0, and the test's own checks decide what that means.
        if (auto picture = rt::codec::decodeJpeg(bytes.data(), bytes.size(), error)) {
            s.width = picture->width();
            s.height = picture->height();
            s.corner = picture->getPixel(0, 0);
        }
        shares.push_back(s);
        return true;
    }
    std::vector<Share> shares;
};

class SharingManagerTest : public ::testing::Test {
protected:
    // previous_ is filled before the body runs, so it holds the folders in force before
    // setDocuments() replaces them, and the destructor can restore them.
    SharingManagerTest() : previous_(rt::AppFolders::current()) {
        documents_ = storage.path() / "Documents";
        setDocuments(documents_);
        EXPECT_TRUE(qvgamewrapper::ALSettings::loadXML("<application><id>com.example.dressup</id></application>"));
        EXPECT_TRUE(qvgamewrapper::ServiceAddresses::load(
            "<application><services><googlePlayStore>https://play.google.com/</googlePlayStore></services></application>"));
        TrackingManager::reset();
        SharingManager::reset();
        sheet = std::make_shared<InspectingShareSheet>();
        rt::SystemPorts::setShareSheet(sheet);
        qvgamewrapper::QVGameWrapper::setDebugObserver([this](const std::string& line) { debug.push_back(line); });
        // Called for its effect alone, after the settings, sheet and observer are in place and
        // before a test asks host() for the seam.
        SharingManager::instance();
    }
    ~SharingManagerTest() override {
        // The observer captures this fixture and writes to debug, so it has to be removed before
        // the members are destroyed.
        qvgamewrapper::QVGameWrapper::setDebugObserver(nullptr);
        SharingManager::reset();
        TrackingManager::reset();
        qvgamewrapper::ServiceAddresses::reset();
        qvgamewrapper::ALSettings::reset();
        rt::AppFolders::setCurrent(previous_);
    }
    // Changes the documents path alone and keeps the other current folders. It is also used in
    // mid-test to point sharing at a path that cannot work.
    static void setDocuments(const fs::path& folder) {
        auto paths = rt::AppFolders::current().paths();
        paths.documents = folder;
        rt::AppFolders::setCurrent(rt::AppFolders(paths));
    }
    // Compares whole lines. A line with a variable ending needs its own search, as in the
    // failed-save test.
    bool saw(const std::string& line) const { return std::find(debug.begin(), debug.end(), line) != debug.end(); }
    // The host's own way in.
    static std::shared_ptr<qvgamewrapper::seams::ISharingManager> host() {
        return qvgamewrapper::seams::SharingManagerSeam::get();
    }

    testing::TempStorage storage;
    testing::QuietRuntime runtime;
    std::shared_ptr<InspectingShareSheet> sheet;
    std::vector<std::string> debug;
    fs::path documents_;

private:
    rt::AppFolders previous_;
};

TEST_F(SharingManagerTest, APictureIsSavedWholeThenSharedWithTheInvitation) {
    ASSERT_TRUE(host());
    host()->shareImage(rt::BitmapData::create(64, 48, false, 0xFF2040C0), "My look", "See my outfit!");
    ASSERT_EQ(sheet->shares.size(), 1u);
    const auto& share = sheet->shares[0];
    EXPECT_EQ(share.path, (documents_ / "image_for_share.jpg").string());
    EXPECT_EQ(share.title, "My look");
    // The invitation is appended to the caller's text after one space, and the link closes the
    // message.
    EXPECT_EQ(share.message, std::string("See my outfit! Play for free - ") + kStoreLink);
    EXPECT_EQ(share.width, 64);
    EXPECT_EQ(share.height, 48);
    EXPECT_TRUE(saw("SharingManager: shareImage title: My look"));
    EXPECT_TRUE(saw("TrackingManager: shareImage"));
    EXPECT_TRUE(saw("SharingManager: file save complete.  Getting ready to share."));
    EXPECT_TRUE(saw("Share Complete."));
}

// The space before the invitation stays even when there is no text in front of it, so the expected
// message begins with a blank.
TEST_F(SharingManagerTest, AnEmptyMessageStartsWithTheInvitation) {
    SharingManager::shareImage(rt::BitmapData::create(8, 8), "t", "");
    ASSERT_EQ(sheet->shares.size(), 1u);
    EXPECT_EQ(sheet->shares[0].message, std::string(" Play for free - ") + kStoreLink);
}

TEST_F(SharingManagerTest, TheSecondShareHandsOnTheSecondPicture) {
    SharingManager::shareImage(rt::BitmapData::create(20, 10, false, 0xFF000000), "one", "a");
    SharingManager::shareImage(rt::BitmapData::create(30, 15, false, 0xFFFFFFFF), "two", "b");
    ASSERT_EQ(sheet->shares.size(), 2u);
    // Both shares use the same path, so the differing sizes below, 20 and then 30 wide, prove that
    // the file was rewritten before the second hand-over.
    EXPECT_EQ(sheet->shares[0].path, sheet->shares[1].path);
    EXPECT_EQ(sheet->shares[0].width, 20);
    EXPECT_EQ(sheet->shares[1].width, 30);
    EXPECT_EQ(sheet->shares[1].height, 15);
    // JPEG is lossy, so white may not come back as exactly 0xFF. A lowest channel above 0xF0 is
    // still far from the 0 of a black picture.
    EXPECT_GT(sheet->shares[1].corner & 0xFF, 0xF0u);  // white, not the first picture's black
}

TEST_F(SharingManagerTest, TextIsSharedAsItIsWithoutLinkTrackingOrFile) {
    host()->shareText("Title", "Just text");
    ASSERT_EQ(sheet->shares.size(), 1u);
    EXPECT_EQ(sheet->shares[0].path, "");
    EXPECT_EQ(sheet->shares[0].title, "Title");
    EXPECT_EQ(sheet->shares[0].message, "Just text");
    for (const auto& line : debug) EXPECT_EQ(line.find("TrackingManager"), std::string::npos) << line;
    // The fixture sets the documents path without creating the folder, so its absence shows that
    // sharing text wrote nothing there.
    EXPECT_FALSE(fs::exists(documents_));
}

// Nothing that could not be saved is shared, and an older file is never handed on instead.
TEST_F(SharingManagerTest, APictureThatCannotBeSavedOrEncodedSharesNothing) {
    // Leaves a valid picture at the share path, so the null picture below has an old file that
    // could be handed on by mistake.
    SharingManager::shareImage(rt::BitmapData::create(4, 4), "old", "old");
    ASSERT_EQ(sheet->shares.size(), 1u);

    SharingManager::shareImage(nullptr, "none", "none");  // the game passed no picture
    EXPECT_EQ(sheet->shares.size(), 1u);

    // A plain file stands where the documents folder should be, so nothing can be created beneath
    // it and the save fails. The temporary stream closes at the end of its statement, before the
    // path is used.
    const fs::path blocked = storage.path() / "not-a-folder";
    std::ofstream(blocked) << "x";
    setDocuments(blocked);
    // The first share has already logged "Share Complete.", which would make the last check of
    // this test fail if it stayed in the list.
    debug.clear();
    rt::TraceCapture trace;
    SharingManager::shareImage(rt::BitmapData::create(4, 4), "t", "m");
    EXPECT_EQ(sheet->shares.size(), 1u);
    EXPECT_NE(trace.errorText().find("the picture to share could not be saved as image_for_share.jpg"), std::string::npos)
        << trace.errorText();
    ASSERT_FALSE(debug.empty());
    bool reason = false;
    // Only the start of the line is compared, which leaves the rest of the reason free to vary.
    for (const auto& line : debug) reason |= line.starts_with("SharingManager: nothing shared: the picture could not be saved");
    EXPECT_TRUE(reason);
    EXPECT_FALSE(saw("Share Complete."));
}

// The desktop's share sheet takes nothing: the picture stays in the documents folder.
TEST_F(SharingManagerTest, WithoutAShareSheetThePictureStaysInTheDocumentsFolder) {
    // Replaces the fixture's sheet after the manager was created, so the share must use the port's
    // present sheet. The file is then decoded from disk, which shows a whole picture and not just
    // a file of that name.
    rt::SystemPorts::setShareSheet(std::make_shared<rt::UnsupportedShareSheet>());
    SharingManager::shareImage(rt::BitmapData::create(12, 9), "t", "m");
    const fs::path file = documents_ / "image_for_share.jpg";
    ASSERT_TRUE(fs::exists(file));
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    auto picture = rt::codec::decodeJpeg(bytes.data(), bytes.size(), error);
    ASSERT_TRUE(picture) << error;
    EXPECT_EQ(picture->width(), 12);
    EXPECT_EQ(picture->height(), 9);
    EXPECT_TRUE(saw("SharingManager: share sheet not available"));
    EXPECT_FALSE(saw("Share Complete."));
}

}  // namespace
}  // namespace services
