// The packaged application end to end, headless: the host shows "Loading..." for a second and
// then runs the game; with a descriptor pointing the game-data service at a local server, the
// start-up's two statistics arrive there; the game run on its own sends nothing.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/app/HostRunFixture.h"

namespace wob::hostrun {
namespace {

// The share of pixels of two frames that differ by more than a small step in some channel.
double differingShare(const rt::BitmapData& a, const rt::BitmapData& b) {
    if (a.width() != b.width() || a.height() != b.height()) return 1;
    long differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            uint32_t p = a.getPixel(x, y), q = b.getPixel(x, y);
            for (int shift : {16, 8, 0})
                if (std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)) > 24) {
                    ++differing;
                    break;
                }
        }
    return double(differing) / (double(a.width()) * a.height());
}

TEST_F(HostRun, LoadingShowsForASecondThenTheGamesMainMenu) {
    // The game's main menu as the game shows it when it runs alone.
    run("", WOB_GAME_MODULE);
    for (int i = 0; i < 20; ++i) app->step();
    auto alone = frame().clone();
    app->finish();
    app.reset();
    resetHost();

    run();
    app->step();  // the host comes in on the first frame; the stage takes its colour on the next
    for (int n = 2; n <= 3; ++n) {
        app->step();
        EXPECT_GT(whitePixelsTopLeft(), 30) << "frame " << n << ": \"Loading...\" in white at the top left";
        EXPECT_EQ(frame().getPixel(600, 300), 0x000000u) << "frame " << n << ": the host's black stage";
    }
    for (int n = 4; n <= 30; ++n) app->step();
    EXPECT_GT(whitePixelsTopLeft(), 30) << "still loading on frame 30";
    ASSERT_NE(qvgamewrapper::QVGameWrapper::instance, nullptr);
    EXPECT_FALSE(qvgamewrapper::QVGameWrapper::instance->fullyInitialized());
    app->step();  // frame 31: one second has passed
    EXPECT_TRUE(qvgamewrapper::QVGameWrapper::instance->fullyInitialized());
    EXPECT_EQ(whitePixelsTopLeft(), 0) << "the loading text is gone; the game comes in beneath";

    int frames = 31;
    while (frames < 150 && differingShare(frame(), *alone) > 0.005) {
        app->step();
        ++frames;
    }
    EXPECT_LT(frames, 150) << "the game's main menu never showed";
    EXPECT_EQ(messages.str(), "");
}

TEST_F(HostRun, StartupSendsItsTwoStatisticsAndTheAdRequestsToTheDescriptorsGameDataService) {
    server = std::make_unique<GameDataServer>();
    run(write("try.xml", "<application><description><text lang=\"ctx\">desktop</text></description>"
                         "<services><gameData>" + server->base() + "</gameData></services></application>"));
    ASSERT_TRUE(framesUntil([&] { return server->requests().size() >= 4; }, 5000)) << messages.str();
    // No fifth request follows.
    for (int i = 0; i < 30; ++i) app->step();
    // The statistics are sent in one frame over two connections, so the requests may arrive in
    // any order.
    std::vector<std::string> received = server->requests();
    std::sort(received.begin(), received.end());
    const std::string device = " device=x0000000-00000000 game_id=com.quorvane.wobbletonstables";
    EXPECT_EQ(received, (std::vector<std::string>{"/api/getRewardedAdOrder",
                                                   "/api/logStat context=desktop data=unknown" + device + " stat=36",
                                                   "/api/logStat context=desktop" + device + " stat=1",
                                                   "/api/network c=desktop d=unknown o=landscape p=com.quorvane.wobbletonstables"}));
    EXPECT_EQ(messages.str(), "");
}

TEST_F(HostRun, TheGameAloneSendsNothing) {
    server = std::make_unique<GameDataServer>();
    run(write("try.xml", "<application><services><gameData>" + server->base() + "</gameData></services></application>"),
        WOB_GAME_MODULE);
    framesUntil([] { return false; }, 90);
    EXPECT_EQ(server->requests(), std::vector<std::string>{});
    EXPECT_EQ(qvgamewrapper::QVGameWrapper::instance, nullptr);
}

TEST_F(HostRun, AnUnusableDescriptorIsReportedOnceAndTheHostRunsWithoutSettings) {
    const std::string broken = write("broken.xml", "<application><description>");
    run(broken);
    for (int i = 0; i < 32; ++i) app->step();
    const std::string said = messages.str();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find(broken), std::string::npos) << said;
    EXPECT_NE(said.find("not well-formed"), std::string::npos) << said;
    ASSERT_NE(qvgamewrapper::QVGameWrapper::instance, nullptr);
    EXPECT_TRUE(qvgamewrapper::QVGameWrapper::instance->fullyInitialized());
    EXPECT_EQ(qvgamewrapper::ALSettings::getSetting("ctx"), std::nullopt);
}

// The host's own pictures come with its module: a button face that is missing from it or does
// not decode is reported on the error output, and the run goes on to its end.
TEST_F(HostRun, AHostPictureMissingOrDamagedInItsModuleIsReported) {
    const std::string picture = "pics/emailButton.png";
    const fs::path shipped = fs::path(WOB_GAME_MODULE).parent_path() / "wrapper.mod";
    const struct {
        const char* name;
        bool kept;
        const char* bytes;  // the picture's bytes when kept
        const char* reason;
    } cases[] = {{"missing", false, "", ": it is not in the host module\n"},
                 {"damaged", true, "\x89PNG not really", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        apptest::ModuleEntries entries;
        for (auto& [name, bytes] : apptest::readModule(shipped))
            if (name != picture) entries.emplace_back(name, bytes);
        if (c.kept) entries.emplace_back(picture, c.bytes);
        const fs::path module = dir / (std::string(c.name) + ".mod");
        apptest::writeModule(module, entries);
        messages.str("");
        run(write("mail.xml", "<application><description><text lang=\"ctx\">desktop</text>"
                              "<text lang=\"eml\">true</text></description></application>"),
            module.string(), "", 30);
        while (app->step()) {
        }
        const std::string said = messages.str();
        const std::string line = "wobbleton: the host's picture " + picture + " cannot be shown";
        EXPECT_NE(said.find(line + c.reason), std::string::npos) << said;
        EXPECT_EQ(said.find(line), said.rfind(line)) << "reported once: " << said;
        EXPECT_EQ(app->finish(), 0);
        app->loop().runFrame();
        app.reset();
        resetHost();
    }
}

}  // namespace
}  // namespace wob::hostrun
