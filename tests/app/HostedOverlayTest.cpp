// The packaged application end to end with the notification overlay: headless, the shipped game
// bound to the host and driven by an input script, a descriptor that names the overlay, a
// game-data service on 127.0.0.1 and a fresh storage folder kept across two runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

#include "qvgamewrapper/assets/ActionManager.h"
#include "qvgamewrapper/assets/AssetLibrary.h"
#include "qvgamewrapper/menu/MenuScreen.h"
#include "qvgamewrapper/menu/MenuScreenManager.h"
#include "qvgamewrapper/overlays/OverlayManager.h"
#include "qvgamewrapper/overlays/OverlayVariables.h"
#include "qvgamewrapper/seams/IOverlayManager.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Stage.h"
#include "runtime/storage/SharedObjectStore.h"
#include "services/net/DeviceSharedObject.h"
#include "tests/app/HostRunFixture.h"
#include "tests/game/ScreenMatch.h"

namespace wob::hostrun {
namespace {

using qvgamewrapper::overlays::OverlayManager;
using qvgamewrapper::overlays::XMLOverlay;

constexpr long kFrameLimit = 260;
constexpr int kBackKey = 16777238;  // the back key (Escape on the desktop window)

// What the overlay looked like at the end of one frame.
struct OverlayState {
    bool showing = false;
    int stageIndex = -1;
    double x = 0, y = 0;  // where its menus stand on the stage
    std::string menu;     // the id of the menu shown
};

struct HostedOverlay : HostRun {
    std::unique_ptr<GameDataServer> data;
    std::map<int, OverlayState> overlay;
    std::vector<std::pair<int, std::string>> lines;  // trace lines and the frame they came in
    std::map<int, std::shared_ptr<rt::BitmapData>> shots;
    int steps = 0;

    void SetUp() override {
        HostRun::SetUp();
        resetOverlays();
        data = std::make_unique<GameDataServer>();
    }
    void TearDown() override {
        HostRun::TearDown();
        data.reset();
        resetOverlays();
    }

    // One run on the script to its frame limit, the storage folder kept from the run before.
    // Notes the overlay's state after every frame and the frames listed in `screens`.
    void play(const std::string& script, const std::vector<int>& screens = {}) {
        if (app) {
            app->finish();
            app->loop().runFrame();
            app.reset();
            resetHost();
            resetOverlays();
        }
        overlay.clear();
        lines.clear();
        steps = 0;
        rt::NativeApplication::setInstance(std::make_shared<rt::NativeApplication>());
        run(write("overlay.xml",
                  "<application><description><text lang=\"ctx\">desktop</text>"
                  "<text lang=\"ovr\">notifyDynamic</text>"
                  "<text lang=\"var\">notifyChannel,chan_stables|channelName,pony</text></description>"
                  "<services><gameData>" + data->base() + "</gameData></services></application>"),
            "", write("input.txt", script), kFrameLimit);
        rt::Trace::setTraceSink([this](std::string_view text) { lines.emplace_back(steps, std::string(text)); });
        bool more = true;
        while (more) {
            ++steps;
            more = app->step();
            overlay[steps] = state();
            if (std::find(screens.begin(), screens.end(), steps) != screens.end())
                shots[steps] = frame().clone();
            ::poll(nullptr, 0, 1);
        }
        rt::Trace::setTraceSink(nullptr);
    }
    static std::shared_ptr<XMLOverlay> notifyDynamic() {
        for (const auto& o : OverlayManager::overlays())
            if (o->overlayName() == "notifyDynamic") return o;
        return nullptr;
    }
    OverlayState state() {
        OverlayState s;
        auto o = notifyDynamic();
        if (!o || !o->menuSwitcher()) return s;
        s.showing = o->showing();
        s.stageIndex = app->stage().getChildIndex(o->container().get());
        auto at = o->menuSwitcher()->display()->localToGlobal({0, 0});
        s.x = at.x;
        s.y = at.y;
        auto* menus = dynamic_cast<qvgamewrapper::menu::MenuScreenManager*>(o->menuSwitcher().get());
        if (menus && menus->currentScreen()) s.menu = menus->currentScreen()->menu().attribute("id").value();
        return s;
    }
    // The frames on which a trace line of this text came.
    std::vector<int> framesOf(const std::string& text) const {
        std::vector<int> out;
        for (const auto& [frameNo, line] : lines)
            if (line == text) out.push_back(frameNo);
        return out;
    }
    static std::string message(const std::string& name) { return "on container message:" + name + "/1"; }
    bool sawStat(int stat) {
        for (int i = 0; i < 5000; ++i) {
            if (data->stats(stat) > 0) return true;
            ::poll(nullptr, 0, 1);
        }
        return false;
    }
    // A value of the device shared object as its local file holds it ("(none)": not there).
    std::string storedValue(const std::string& key) {
        const std::string file = services::DeviceSharedObject::instance()->storageName() + ".json";
        for (const auto& entry : fs::recursive_directory_iterator(dir / "storage")) {
            if (entry.path().filename() != file) continue;
            std::ifstream in(entry.path());
            const nlohmann::json values = nlohmann::json::parse(in, nullptr, false);
            if (values.is_object() && values.contains(key) && values[key].is_string()) return values[key];
        }
        return "(none)";
    }
};

const char* kPanel = "774 100";          // the panel's toggle button, away from the close button
const char* kCloseButton = "998 24";     // the close button at (400, 0) of the panel
const char* kPlay = "512 355";
const char* kBack = "66 530";
const char* kMoreGames = "512 475";

TEST_F(HostedOverlay, TheNotificationToggleFollowsTheGameAndKeepsTheChoice) {
    play(std::string("150 click ") + kPanel + "\n" +
             "160 click " + kPlay + "\n" +
             "170 click " + kBack + "\n" +
             "180 click " + kMoreGames + "\n" +
             "190 click 512 300\n" +          // a tap closes the more-games screen
             "200 click " + kCloseButton + "\n" +
             "210 click " + kPlay + "\n" +
             "220 click " + kBack + "\n",
         {149, 181});
    // At the main menu, at the top right of the frame, just above the game, on "No".
    const OverlayState shown = overlay[149];
    ASSERT_TRUE(shown.showing);
    EXPECT_EQ(shown.stageIndex, 1);
    EXPECT_DOUBLE_EQ(shown.x, 574);
    EXPECT_DOUBLE_EQ(shown.y, 0);
    EXPECT_EQ(shown.menu, "102");
    EXPECT_EQ(gametest::matchExpected(*shots[149], "overlay-main-menu"), "");

    // A tap on the panel: "Yes!", stored under the channel's name in the local file.
    EXPECT_EQ(overlay[150].menu, "101");
    EXPECT_EQ(storedValue("chan_stables"), "true");

    // Play closes it; back to the main menu brings it back on "101".
    EXPECT_FALSE(overlay[165].showing);
    EXPECT_TRUE(overlay[175].showing);
    EXPECT_EQ(overlay[175].menu, "101");

    // More games covers the stage; the overlay goes; a tap closes the screen and brings it back.
    EXPECT_EQ(framesOf(message("qvwMoreGamesShowing")), std::vector<int>{180});
    EXPECT_FALSE(overlay[181].showing);
    EXPECT_EQ(gametest::matchExpected(*shots[181], "overlay-more-games"), "");
    EXPECT_TRUE(sawStat(3)) << ::testing::PrintToString(data->requests());
    EXPECT_EQ(framesOf(message("qvwMoreGamesDismissed")), std::vector<int>{190});
    EXPECT_TRUE(overlay[191].showing);
    EXPECT_EQ(overlay[191].menu, "101");

    // Its close button closes it for the run: the next main menu leaves it closed.
    EXPECT_FALSE(overlay[200].showing);
    EXPECT_TRUE(notifyDynamic()->closedByUser());
    EXPECT_FALSE(overlay[230].showing);
    EXPECT_EQ(messages.str(), "");

    // A second run on that storage opens on "Yes!"; the back key closes the more-games screen.
    play(std::string("160 click ") + kMoreGames + "\n170 key " + std::to_string(kBackKey) + "\n", {161});
    EXPECT_TRUE(overlay[150].showing);
    EXPECT_EQ(overlay[150].menu, "101");
    EXPECT_EQ(framesOf(message("qvwMoreGamesShowing")), std::vector<int>{160});
    EXPECT_EQ(gametest::matchExpected(*shots[161], "overlay-more-games"), "");
    EXPECT_FALSE(overlay[165].showing);
    EXPECT_EQ(framesOf(message("qvwMoreGamesDismissed")), std::vector<int>{170});
    EXPECT_TRUE(overlay[172].showing);
}

}  // namespace
}  // namespace wob::hostrun
