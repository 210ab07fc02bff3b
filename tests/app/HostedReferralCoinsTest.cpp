// The packaged application end to end with the publisher's services on 127.0.0.1: the install
// referral over two launches on one storage folder, and the host's coins members called by name.
#include <gtest/gtest.h>
#include <poll.h>

#include <functional>
#include <memory>
#include <string>

#include "qvgamewrapper/AppController.h"
#include "qvgamewrapper/GameWrapper.h"
#include "qvgamewrapper/WrapperAPI.h"
#include "runtime/extensions/ExtensionRegistry.h"
#include "runtime/graphics/JpegCodec.h"
#include "runtime/storage/AppFolders.h"
#include "runtime/extensions/FakeExtension.h"
#include "services/apis/QVCoinsAPI.h"
#include "tests/app/HostRunFixture.h"
#include "tests/support/ScriptedServer.h"

namespace wob::hostrun {
namespace {

// Runs the whole application in process against one scripted local server and checks what reaches
// that server and the storage folder. A test scripts the replies first, launches with a descriptor
// that points at the server, then steps frames by hand until a condition holds, since nothing
// advances between steps. Calls into the host go through the live controller's member table, so
// they must wait until the controller exists. The extension registry and the coins state are
// shared by the process and are cleared around each test.
constexpr int kStepCap = 5000;
constexpr const char* kLogInstall = "/api/logInstall";
constexpr const char* kAppebee = "/web_services/google_play_notification.php";

struct ServicesRun : HostRun {
    // Outlives the application (destroyed after TearDown).
    std::unique_ptr<rt::test::ScriptedServer> service = std::make_unique<rt::test::ScriptedServer>();

    void SetUp() override {
        HostRun::SetUp();
        rt::ExtensionRegistry::instance().clear();
        services::QVCoinsAPI::reset();
    }
    // The application is taken down first, so it never runs on with its extensions or coins state
    // already cleared.
    void TearDown() override {
        HostRun::TearDown();
        rt::ExtensionRegistry::instance().clear();
        services::QVCoinsAPI::reset();
    }

    // All the services share one base address, so the tests tell their requests apart by path
    // alone.
    std::string descriptor() {
        const std::string base = service->base();
        return write("services.xml", "<application><description><text lang=\"ctx\">desktop</text></description>"
                                     "<services><gameData>" + base + "</gameData><appebee>" + base +
                                     "</appebee><coins>" + base + "</coins></services></application>");
    }
    // Steps the application until `done` holds, giving the server's thread a moment each time.
    bool stepUntil(const std::function<bool()>& done) {
        // The condition is tested before each step and once more after the last. An application
        // that stops running ends the wait at once with false.
        for (int i = 0; i < kStepCap; ++i) {
            if (done()) return true;
            if (!app->step()) return false;
            ::poll(nullptr, 0, 1);
        }
        return done();
    }
    void steps(int n) {
        for (int i = 0; i < n && app->step(); ++i) ::poll(nullptr, 0, 1);
    }
    // Ends a launch but leaves the storage folder alone, so the next run finds what this one
    // saved. The frame after finish runs while the application still exists; only then is it
    // released and the host reset.
    void endLaunch() {
        app->finish();
        app->loop().runFrame();
        app.reset();
        resetHost();
    }
    // Dereferences the controller without a check, so callers first step until appController is
    // set.
    rt::Value member(const std::string& name, const rt::ValueList& args) {
        return qvgamewrapper::QVGameWrapper::appController->gameWrapper().wrapperAPI().memberTable()->call(name, args);
    }
};

TEST_F(ServicesRun, TwoLaunchesWithAReferralPostToEachDestinationOnce) {
    auto referral = rt::FakeExtension::create();
    referral->install("com.vnx.extensions.referral");
    referral->answer("getDeviceID", rt::Value("ref-dev-1"));
    referral->answer("getPackageName", rt::Value("air.com.example.e2e"));
    referral->answer("getReferralTag", rt::Value("appebee"));
    referral->answer("getReferral", rt::Value(rt::ValueList{rt::Value("raw_referrer"), rt::Value("utm_source=ad")}));
    service->reply(kLogInstall, "true");
    service->reply(kAppebee, "ok");
    const fs::path record = dir / "storage" / ".vnxtrans.json";

    run(descriptor());
    // Waits for the record as well as both requests, because the second launch depends on what was
    // saved.
    ASSERT_TRUE(stepUntil([&] {
        return service->requestsTo(kLogInstall).size() == 1 && service->requestsTo(kAppebee).size() == 1 &&
               fs::exists(record);
    })) << messages.str();
    // The file's existence does not show that both destinations are marked in it; these extra
    // steps leave time for that, and for any repeated post to show up.
    steps(30);
    endLaunch();
    const std::string delivered = apptest::readText(record);
    EXPECT_NE(delivered.find("\"vnx\": true"), std::string::npos) << delivered;
    EXPECT_NE(delivered.find("\"appebee\": true"), std::string::npos) << delivered;

    run(descriptor());
    steps(150);  // well past the delayed start-up
    // The server lives through both launches and its counts add up, so a total of 1 means the
    // second launch posted nothing.
    EXPECT_EQ(service->requestsTo(kLogInstall).size(), 1u);
    EXPECT_EQ(service->requestsTo(kAppebee).size(), 1u);
    EXPECT_EQ(apptest::readText(record), delivered);
    // Without this check, the unchanged counts would also pass if the second launch had never
    // reached the referral.
    EXPECT_GE(referral->callsOf("init").size(), 2u);  // both launches ran the referral
}

TEST_F(ServicesRun, TheHostsCoinsMembersLogInGrantTheInstallAndTransfer) {
    service->reply("/api/getCurrencySchemas", R"([{"currency":"gold","prefix":"","suffix":" gold"}])");
    // The device_id here differs on purpose from the id the login is sent with: later requests
    // must carry dev-7f3a and this auth_hash.
    service->reply("/api/loginFromDevice", R"({"auth_hash":"H4shS3cret","username":"u","device_id":"dev-7f3a"})");
    service->reply("/api/balance", R"([{"currency_id":"gold","amount":5}])");
    // The list leaves out com.example.e2e, the app that coinsInit names below.
    service->reply("/api/getInstalledApps", R"([{"app_id":"com.example.other"}])");
    service->reply("/api/grantAppInstall",
                   R"({"apps":[{"app_id":"com.example.e2e"}],"balance":[{"currency_id":"gold","amount":105}]})");
    service->reply("/api/grantCurrency", R"({"error":null})");

    run(descriptor());
    ASSERT_TRUE(stepUntil([&] { return qvgamewrapper::QVGameWrapper::appController != nullptr; })) << messages.str();
    steps(5);
    EXPECT_EQ(member("coinsGetUsername", {}), rt::Value("Guest"));
    member("coinsInit", {rt::Value("com.example.e2e"), rt::Value(3)});
    ASSERT_TRUE(stepUntil([&] { return service->requestsTo("/api/grantAppInstall").size() == 1; })) << messages.str();
    EXPECT_EQ(member("coinsGetLoggedIn", {}), rt::Value(true));
    EXPECT_EQ(member("coinsGetUsername", {}), rt::Value("u"));

    std::string outcome;
    // Each callback appends its own name to outcome, so a call to both would read "grantedfailed"
    // and not pass as "granted".
    auto callback = [&](const std::string& name) {
        return rt::Value::function(name, [&outcome, name](const rt::ValueList&) {
            outcome += name;
            return rt::Value();
        });
    };
    // The ampersand in "level&1" tests the escaping: it must arrive as level%261, or it would
    // split the query into another parameter.
    member("coinsGrant", {rt::Value("gold"), rt::Value(10), rt::Value("bonus"), rt::Value("level&1"), callback("granted"),
                          callback("failed")});
    ASSERT_TRUE(stepUntil([&] { return !outcome.empty(); })) << messages.str();
    EXPECT_EQ(outcome, "granted");

    // The login went out under this install's own id, never a fallback.
    auto logins = service->requestsTo("/api/loginFromDevice");
    ASSERT_EQ(logins.size(), 1u);
    const std::string device = logins[0].params.find("device")->second;
    EXPECT_EQ(device, services::WrapperTools::localUniqueId());
    EXPECT_NE(device, "unknown");
    EXPECT_NE(device, "Unknown");
    auto grants = service->requestsTo("/api/grantAppInstall");
    EXPECT_EQ(grants[0].target, "/api/grantAppInstall?device=dev-7f3a&auth=H4shS3cret&app_id=com.example.e2e&game_id=1");
    auto transfers = service->requestsTo("/api/grantCurrency");
    ASSERT_EQ(transfers.size(), 1u);
    EXPECT_EQ(transfers[0].target,
              "/api/grantCurrency?device=dev-7f3a&auth=H4shS3cret&currency=gold&amount=10&reason=bonus"
              "&trigger=level%261&game_id=1");
    // The amount is followed by the suffix from the schema reply: 105 and " gold" give "105 gold".
    EXPECT_EQ(services::QVCoinsAPI::formatCurrency("gold", 105), "105 gold");
}

// In combo mode with "dup" the picker waits for the daily-level download of "murn".
TEST_F(ServicesRun, TheComboPickerRunsTheDailyLevelDownloadFirst) {
    const std::string base = service->base();
    // The md5 is the digest of the body "abc" served for day.xml, so changing one means changing
    // the other.
    service->reply("/daily_level/murn/", "<files><file name=\"day.xml\" md5=\"900150983cd24fb0d6963f7d28e17f72\"/></files>");
    service->reply("/daily_level/murn/day.xml", "abc");
    run(write("multi.xml", "<application><description><text lang=\"ctx\">desktop</text><text lang=\"mod\">multi</text>"
                           "<text lang=\"dup\">1</text></description><services><gameData>" + base +
                           "</gameData></services></application>"));
    // The .md5 file is the signal waited for; day.xml is read straight after, so it must already
    // be complete by then.
    ASSERT_TRUE(stepUntil([&] { return fs::exists(dir / "storage" / "day.xml.md5"); })) << messages.str();
    EXPECT_EQ(apptest::readText(dir / "storage" / "day.xml"), "abc");
    EXPECT_EQ(service->requestsTo("/daily_level/murn/").size(), 1u);
}

// The desktop has no share sheet: the game's picture stays in the user's documents folder.
TEST_F(ServicesRun, AGameSharingAPictureLeavesItInTheDocumentsFolder) {
    // The folders are process-wide, so the current set is kept here and put back at the end. The
    // replacement is in place before the launch and changes only the documents path.
    rt::AppFolders saved = rt::AppFolders::current();
    auto paths = saved.paths();
    paths.documents = dir / "documents";
    rt::AppFolders::setCurrent(rt::AppFolders(paths));
    run(descriptor());
    ASSERT_TRUE(stepUntil([&] { return qvgamewrapper::QVGameWrapper::appController != nullptr; })) << messages.str();
    // No frame is stepped between this call and the checks, so the picture must be written before
    // shareImage returns.
    member("shareImage", {rt::Value(rt::BitmapData::create(320, 200, false, 0xFF8040A0)), rt::Value("My look"),
                          rt::Value("See!")});
    const fs::path file = dir / "documents" / "image_for_share.jpg";
    EXPECT_TRUE(fs::exists(file));
    const std::string bytes = apptest::readText(file);
    std::string error;
    // JPEG is lossy, so the test compares the decoded size with the 320 by 200 bitmap and not its
    // pixels.
    auto picture = rt::codec::decodeJpeg(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), error);
    ASSERT_TRUE(picture) << error;
    EXPECT_EQ(picture->width(), 320);
    EXPECT_EQ(picture->height(), 200);
    rt::AppFolders::setCurrent(saved);
}

}  // namespace
}  // namespace wob::hostrun
