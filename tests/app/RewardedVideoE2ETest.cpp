// The packaged host end to end with a rewarded video: headless, a small test game in place of the
// shipped one asking for a video on a click, the test reward adapter, and the test overlay for
// its location whose buttons report the outcome. Clicks go through the stage as the player's do;
// each step's frame is compared with its stored picture.
#include <gtest/gtest.h>

#include "adservices/RewardAdManager.h"
#include "qvgamewrapper/assets/ActionManager.h"
#include "qvgamewrapper/assets/AssetLibrary.h"
#include "qvgamewrapper/overlays/OverlayManager.h"
#include "qvgamewrapper/overlays/OverlayVariables.h"
#include "qvgamewrapper/seams/IOverlayManager.h"
#include "runtime/clips/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/graphics/ImageCodec.h"
#include "runtime/storage/AppFolders.h"
#include "runtime/storage/SharedObjectStore.h"
#include "runtime/text/TextField.h"
#include "services/net/DeviceSharedObject.h"
#include "tests/app/HostRunFixture.h"
#include "tests/app/support/RewardTestGame.h"
#include "tests/game/ScreenMatch.h"

namespace wob::hostrun {
namespace {

using adservices::RewardAdManager;
using apptest::RewardTestGame;
using qvgamewrapper::overlays::OverlayManager;
using qvgamewrapper::overlays::XMLOverlay;

constexpr int kFrameCap = 2000;

// The test overlay of the location "rewardedVideoTesting": a panel in the middle of the frame
// above everything (the opt-in stays up until the outcome), with a "Success" and a "Fail"
// button, each reporting its outcome and closing the panel.
const char* kTestOverlay = R"(<?xml version="1.0" encoding="utf-8"?>
<promotion>
  <config type="overlay" visibleOn="rewardedVideoTesting" width="400" height="200" alignX="center" alignY="center" layerPosition="1000">
    <background type="none"/>
  </config>
  <menu id="root" name="rewardTest">
    <item type="static" medium="rectFilled" x="0" y="0" width="400" height="200" color="0x333333" alpha=".9"/>
    <item type="static" medium="text" x="0" y="14" width="400" height="40" font="{font1}" fontsize="24" align="center" color="16777215" text="Test video"/>
    <item type="static" medium="rectFilled" x="30" y="80" width="150" height="80" color="0x2E8B57"/>
    <item type="static" medium="text" x="30" y="104" width="150" height="40" font="{font1}" fontsize="22" align="center" color="16777215" text="Success"/>
    <item type="button" medium="rect" x="30" y="80" width="150" height="80" action="rewardedVideoSuccess;closeOverlay,rewardTest"/>
    <item type="static" medium="rectFilled" x="220" y="80" width="150" height="80" color="0xB22222"/>
    <item type="static" medium="text" x="220" y="104" width="150" height="40" font="{font1}" fontsize="22" align="center" color="16777215" text="Fail"/>
    <item type="button" medium="rect" x="220" y="80" width="150" height="80" action="rewardedVideoFail;closeOverlay,rewardTest"/>
  </menu>
</promotion>
)";

struct RewardedRun : HostRun {
    std::optional<rt::AppFolders> savedFolders;

    void SetUp() override {
        HostRun::SetUp();
        resetOverlays();
        RewardTestGame::install();
        // The packaged files, the test game in place of the shipped one, and the test overlay.
        const fs::path packaged = dir / "packaged";
        savedFolders = usePackagedWithoutGame(packaged);
        RewardTestGame::write(packaged / "game.mod");
        apptest::writeModuleFile(packaged / "rewardTest.mod",
                                 {{"module.xml", "<module width=\"400\" height=\"200\" frameRate=\"30\" rootClass=\"Embed\" bundle=\"assets\"/>"},
                                  {"assets.xml", "<assets><asset name=\"rewardTest.xml\" file=\"rewardTest.xml\"/></assets>"},
                                  {"rewardTest.xml", kTestOverlay}});
    }
    void TearDown() override {
        HostRun::TearDown();
        if (savedFolders) rt::AppFolders::setCurrent(*savedFolders);
        RewardTestGame::uninstall();
        resetOverlays();
    }

    // The host on the test descriptor, run until the game is bound and the overlays are in.
    void start() {
        run(write("rewarded.xml", "<application><description><text lang=\"ctx\">desktop</text>"
                                  "<text lang=\"trv\">1</text><text lang=\"ovr\">rewardTest</text>"
                                  "</description></application>"));
        ASSERT_TRUE(framesUntil([&] {
            auto m = manager();
            return m && m->overlaysSettled() && testOverlay() && bound();
        }, kFrameCap)) << messages.str();
        ASSERT_TRUE(manager()->optInOverlay() && manager()->rewardSuccessOverlay() && manager()->rewardFailureOverlay())
            << "the packaged reward overlays did not load";
        steps(2);
    }
    static bool bound() {
        const auto& m = RewardTestGame::messages();
        return std::find(m.begin(), m.end(), "qvSetPlatform") != m.end();
    }
    static std::shared_ptr<RewardAdManager> manager() {
        return std::dynamic_pointer_cast<RewardAdManager>(qvgamewrapper::QVGameWrapper::rewardAdManager);
    }
    static std::shared_ptr<XMLOverlay> testOverlay() {
        for (const auto& o : OverlayManager::overlays())
            if (o->overlayName() == "rewardTest") return o;
        return nullptr;
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) app->step();
    }
    // A click where the player would tap: at a stage point, then two frames for it to show.
    void clickAt(double x, double y) {
        app->stage().pointerMove(x, y);
        app->stage().pointerDown(x, y);
        app->stage().pointerUp(x, y);
        steps(2);
    }
    // A click in the middle of a named child of a container (an overlay's button).
    void clickChild(const std::shared_ptr<rt::DisplayObjectContainer>& parent, const std::string& name) {
        ASSERT_TRUE(parent);
        auto child = parent->getChildByName(name);
        ASSERT_TRUE(child) << name;
        ASSERT_TRUE(child->visible()) << name << " is hidden";
        rt::Rectangle box = child->getBounds(&app->stage());
        clickAt(box.x + box.width / 2, box.y + box.height / 2);
    }
    bool onStage(const std::shared_ptr<rt::DisplayObjectContainer>& overlay) {
        return overlay && overlay->parent() == &app->stage();
    }
    bool shown(const std::shared_ptr<rt::DisplayObjectContainer>& parent, const std::string& name) {
        auto child = parent ? parent->getChildByName(name) : nullptr;
        return child && child->visible();
    }
    int optInFrame() {
        auto clip = std::dynamic_pointer_cast<rt::MovieClip>(manager()->optInOverlay());
        return clip ? clip->currentFrame() : 0;
    }
    // Compares the frame with its stored picture and keeps it beside the test's output, in
    // "rewarded-screens/" of the test's build folder.
    void expectScreen(const std::string& name) {
        EXPECT_EQ(gametest::matchExpected(frame(), name), "") << name;
        const fs::path folder = fs::path(WOB_TEST_OUTPUT_DIR) / "rewarded-screens";
        fs::create_directories(folder);
        const std::vector<uint8_t> png = rt::encodePng(frame());
        std::ofstream(folder / (name + ".png"), std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    // Runs frames until `ms` of the run's clock have passed.
    void runFor(double ms) {
        const double until = app->loop().nowMs() + ms;
        while (app->loop().nowMs() < until) app->step();
    }

    // The player's way from the game to the test overlay: ask, look at the offer, change their
    // mind once, then claim.
    void throughTheOptIn() {
        RewardTestGame::messages().clear();
        expectScreen("rewarded-game");
        clickAt(512, 300);
        EXPECT_EQ(RewardTestGame::calls(), (std::vector<std::string>{"available:true", "requested"}));
        auto optIn = manager()->optInOverlay();
        ASSERT_TRUE(onStage(optIn));
        // The question: no offer, no claim or cancel button.
        EXPECT_EQ(optInFrame(), 1);
        EXPECT_FALSE(shown(optIn, "rewardText") || shown(optIn, "btn_claimReward") || shown(optIn, "btn_cancel"));
        EXPECT_EQ(std::dynamic_pointer_cast<rt::TextField>(optIn->getChildByName("achievementText"))->text(), "Good job!");
        expectScreen("rewarded-opt-in");

        clickChild(optIn, "sureButton");
        EXPECT_EQ(optInFrame(), 2);
        EXPECT_TRUE(shown(optIn, "btn_claimReward") && shown(optIn, "rewardText"));
        EXPECT_FALSE(shown(optIn, "btn_cancel"));
        EXPECT_EQ(std::dynamic_pointer_cast<rt::TextField>(optIn->getChildByName("rewardText"))->text(), "Get a bonus!");
        expectScreen("rewarded-claim");

        clickChild(optIn, "noThanksButton2");
        EXPECT_EQ(optInFrame(), 3);
        EXPECT_TRUE(shown(optIn, "btn_cancel"));
        EXPECT_FALSE(shown(optIn, "btn_claimReward") || shown(optIn, "rewardText"));
        clickChild(optIn, "waitButton");
        EXPECT_EQ(optInFrame(), 2);

        clickChild(optIn, "btn_claimReward");
        ASSERT_TRUE(testOverlay()->showing());
        EXPECT_TRUE(onStage(optIn));
        EXPECT_TRUE(RewardTestGame::messages().empty());
        expectScreen("rewarded-test-video");
    }
    // A click on one of the test overlay's two buttons (its panel stands centred on the frame).
    void testButton(bool success) { clickAt(success ? 312 + 105 : 312 + 295, 200 + 120); }
};

TEST_F(RewardedRun, SuccessBringsTheRewardAndTheConfirmationForTenSeconds) {
    start();
    throughTheOptIn();
    testButton(true);
    EXPECT_EQ(RewardTestGame::messages(), std::vector<std::string>{"rewardVideoComplete"});
    EXPECT_FALSE(testOverlay()->showing());
    EXPECT_FALSE(onStage(manager()->optInOverlay()));
    auto success = manager()->rewardSuccessOverlay();
    ASSERT_TRUE(onStage(success));
    ASSERT_TRUE(manager()->finalRewardText());
    EXPECT_EQ(manager()->finalRewardText()->text(), "Bonus Awarded!");
    EXPECT_TRUE(manager()->finalRewardText()->stage());
    expectScreen("rewarded-success");

    runFor(RewardAdManager::kCloseDelayMs - 200);
    EXPECT_TRUE(onStage(success));
    runFor(400);
    EXPECT_FALSE(onStage(success));
    expectScreen("rewarded-success-closed");
    EXPECT_EQ(RewardTestGame::messages(), std::vector<std::string>{"rewardVideoComplete"});
    EXPECT_EQ(messages.str(), "");
}

TEST_F(RewardedRun, FailBringsTheFailureOverlay) {
    start();
    throughTheOptIn();
    testButton(false);
    EXPECT_EQ(RewardTestGame::messages(), std::vector<std::string>{"rewardVideoFail"});
    EXPECT_FALSE(onStage(manager()->optInOverlay()));
    auto failure = manager()->rewardFailureOverlay();
    ASSERT_TRUE(onStage(failure));
    EXPECT_FALSE(onStage(manager()->rewardSuccessOverlay()));
    expectScreen("rewarded-failure");
    // Its close button takes it away before the timer does.
    clickChild(failure, "btn_closeFailure");
    EXPECT_FALSE(onStage(failure));
    runFor(RewardAdManager::kCloseDelayMs);
    EXPECT_EQ(RewardTestGame::messages(), std::vector<std::string>{"rewardVideoFail"});
    EXPECT_EQ(messages.str(), "");
}

// A game drawn by the GPU framework takes no touches while the host's reward screens cover it.
TEST_F(RewardedRun, TheScreensMakeAGpuFrameworkGameUntouchable) {
    RewardTestGame::withGpuFramework() = true;
    start();
    ASSERT_TRUE(qvgamewrapper::QVGameWrapper::instance->usesGpuFramework);
    auto root = RewardTestGame::gpuRoot();
    ASSERT_TRUE(root);
    auto touchable = [&] { return root->get("touchable").toBoolean(); };
    EXPECT_TRUE(touchable());
    clickAt(512, 300);
    EXPECT_FALSE(touchable());  // the opt-in
    clickChild(manager()->optInOverlay(), "sureButton");
    clickChild(manager()->optInOverlay(), "btn_claimReward");
    EXPECT_FALSE(touchable());  // the test video over the opt-in
    testButton(true);
    EXPECT_FALSE(touchable());  // the confirmation
    runFor(RewardAdManager::kCloseDelayMs + 100);
    EXPECT_TRUE(touchable());

    // Cancelling the offer gives the game its input back at once.
    clickAt(512, 300);
    EXPECT_FALSE(touchable());
    clickChild(manager()->optInOverlay(), "noThanksButton");
    clickChild(manager()->optInOverlay(), "btn_cancel");
    EXPECT_TRUE(touchable());
    EXPECT_EQ(RewardTestGame::messages(), (std::vector<std::string>{"qvSetPlatform", "rewardVideoComplete", "rewardVideoFail"}));
}

}  // namespace
}  // namespace wob::hostrun
