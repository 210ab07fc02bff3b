// The packaged application end to end with the game services, push, channels and quick launch
// configured: headless, the shipped game bound to the host and driven by an input script, once
// with every platform service installed as a fake and once with none.
#include <gtest/gtest.h>

#include <algorithm>

#include "qvgamewrapper/assets/ActionManager.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/extensions/ExtensionRegistry.h"
#include "runtime/extensions/FakeExtension.h"
#include "services/QuickLaunchManager.h"
#include "services/extensions/LootsieExtension.h"
#include "services/extensions/PlatformFronts.h"
#include "services/extensions/QVNotifyExtension.h"
#include "services/gameservices/GameServicesManager.h"
#include "services/gameservices/LootsieService.h"
#include "services/gameservices/SessionMService.h"
#include "tests/app/HostRunFixture.h"

namespace wob::hostrun {
namespace {

// Past both sampled frames below, so a run that reaches the limit has an entry for each of them in
// `buttons`.
constexpr long kFrameLimit = 200;
constexpr int kMainMenuFrame = 155;  // the main menu stands from about frame 140
// Fifteen frames after the scripted click on frame 160, as kMainMenuFrame is five before it: the
// pair brackets the start of play.
constexpr int kPlayingFrame = 175;
// The "x y" tail of an input line, joined into scripts as "160 click 512 355".
const char* kPlay = "512 355";

// Where one button stood at the end of a frame.
struct ButtonState {
    bool onStage = false;
    double x = 0, y = 0;
    double width = 0;
    std::string badge;
};

// A case calls installFakes() or leaves the registry empty, then calls play() once, which runs the
// application to its end and fills `debug` and `buttons`. The checks afterwards read those records
// and the calls the fakes kept, so nothing is asserted while frames are running.
struct GameServicesRun : HostRun {
    std::map<std::string, std::shared_ptr<rt::FakeExtension>> fakes;
    std::vector<std::string> debug;
    // Frames count from 1. Indexing a frame that never ran gives an empty map, on which at()
    // throws, so the cases assert `ranToTheEnd` first.
    std::map<int, std::map<std::string, ButtonState>> buttons;  // frame -> button name -> state
    bool ranToTheEnd = false;

    void SetUp() override {
        HostRun::SetUp();
        // resetHost() leaves the extension registry and the action manager alone, so both are
        // emptied here; otherwise fakes from an earlier case could still be found in the run that
        // expects none.
        rt::ExtensionRegistry::instance().clear();
        qvgamewrapper::assets::ActionManager::resetForTesting();
    }
    void TearDown() override {
        // The base goes first because it finishes and releases the application; the registry is
        // not emptied while the host may still be using it.
        HostRun::TearDown();
        rt::ExtensionRegistry::instance().clear();
        qvgamewrapper::assets::ActionManager::resetForTesting();
    }

    // Call before play(), so that the extensions are there when the host starts its services.
    void installFakes() {
        for (const char* id : {services::LootsieExtension::EXTENSION_ID, services::SessionMExtension::EXTENSION_ID,
                               services::GooglePlayGamesExtension::EXTENSION_ID,
                               services::GameCircleExtension::EXTENSION_ID, services::GameThriveExtension::EXTENSION_ID,
                               services::LockScreenExtension::EXTENSION_ID, services::QVNotifyExtension::EXTENSION_ID}) {
            auto f = rt::FakeExtension::create();
            f->install(id);
            // Kept by id so that callCount() can ask for the recorded calls after the run.
            fakes[id] = f;
        }
        auto& sessionM = *fakes[services::SessionMExtension::EXTENSION_ID];
        sessionM.answer("isSupported", rt::Value(true));
        // This count is what the SessionM button shows: the first case expects its badge to be
        // "2".
        sessionM.answer("unclaimedAchievementCount", rt::Value(2));
        sessionM.answer("unclaimedAchievement", rt::Value::null());
        auto& googlePlay = *fakes[services::GooglePlayGamesExtension::EXTENSION_ID];
        // With this answer the service goes on to "signIn"; with no extension at all the host logs
        // "GooglePlay Service Not Supported" instead.
        googlePlay.answer("isSupported", rt::Value(true));
        auto& push = *fakes[services::GameThriveExtension::EXTENSION_ID];
        push.answer("isSupported", rt::Value(true));
        push.answer("notificationsAvailable", rt::Value(true));
    }

    // Each `lang` attribute is a setting's key and the element's text its value; play() wraps them
    // in the descriptor. The first two cases share this string, so they differ in nothing but the
    // installed fakes.
    static constexpr const char* kEverySetting =
        "<text lang=\"ctx\">desktop</text><text lang=\"lts\">id,KEY;timer,2000</text><text lang=\"sem\">APP-1</text>"
        "<text lang=\"goo\">lb,SVC1</text><text lang=\"agc\">achievements</text>"
        "<text lang=\"qui\">true</text><text lang=\"not\">news;offers</text>";

    // One run to the frame limit on these settings and input script; the buttons' state is
    // noted after every frame.
    void play(const std::string& settings = kEverySetting, const std::string& script = std::string("160 click ") + kPlay + "\n") {
        // Set before run(), so lines logged while the application starts are caught too.
        qvgamewrapper::QVGameWrapper::setDebugObserver([this](const std::string& line) { debug.push_back(line); });
        run(write("services.xml", "<application><description>" + settings + "</description></application>"), "",
            write("input.txt", script), kFrameLimit);
        int steps = 0;
        bool more = true;
        while (more) {
            // Counted before the step, so buttons[155] is the state after the 155th step. The step
            // that returns false is counted and noted as well.
            ++steps;
            more = app->step();
            buttons[steps] = noteButtons();
        }
        // Tells a run ended by the limit from one that stopped early: an end at step 120 leaves
        // this false.
        ranToTheEnd = steps >= kFrameLimit;
    }

    static ButtonState stateOf(const std::shared_ptr<rt::Sprite>& button, const std::string& badge) {
        ButtonState s;
        // No button gives the default state, off stage with zero sizes, so callers need no null
        // check of their own.
        if (!button) return s;
        s.onStage = button->stage() != nullptr;
        s.x = button->x();
        s.y = button->y();
        // The width comes from the bitmap's own pixels, not from the sprite. Children that are not
        // bitmaps are passed over, the last bitmap with data wins, and with none the width stays
        // 0.
        for (int i = 0; i < button->numChildren(); ++i)
            if (auto* face = dynamic_cast<rt::Bitmap*>(button->getChildAt(i).get()); face && face->bitmapData())
                s.width = face->bitmapData()->width();
        s.badge = badge;
        return s;
    }
    std::map<std::string, ButtonState> noteButtons() {
        std::map<std::string, ButtonState> out;
        // A provider that is not active leaves no entry at all, which is how the case without
        // services sees that SessionM takes no part.
        for (const auto& provider : services::GameServicesManager::getInstance()->activeServices()) {
            if (auto* lootsie = dynamic_cast<services::LootsieService*>(provider.get()))
                out["lootsie"] = stateOf(lootsie->button()->display(), lootsie->button()->badge());
            if (auto* sessionM = dynamic_cast<services::SessionMService*>(provider.get()))
                out["sessionM"] = stateOf(sessionM->button()->display(), sessionM->button()->badge());
        }
        // Entered on every frame, button or not, so at("lockScreen") is valid in every run.
        out["lockScreen"] = stateOf(services::QuickLaunchManager::getInstance()->button(), "");
        return out;
    }
    // Matches whole lines, so the expected text must agree to the last space and full stop.
    bool debugged(const std::string& line) const { return std::find(debug.begin(), debug.end(), line) != debug.end(); }
    // Needs installFakes() first: an id without a fake would yield a null pointer here.
    size_t callCount(const std::string& id, const std::string& name) { return fakes[id]->callsOf(name).size(); }
};

TEST_F(GameServicesRun, ButtonsStandOnTheMainMenuAndGoWhenPlayStarts) {
    installFakes();
    play();
    ASSERT_TRUE(ranToTheEnd) << messages.str();
    const auto& menu = buttons[kMainMenuFrame];
    const ButtonState lootsie = menu.at("lootsie");
    const ButtonState sessionM = menu.at("sessionM");
    const ButtonState lockScreen = menu.at("lockScreen");
    EXPECT_TRUE(lootsie.onStage);
    EXPECT_EQ(lootsie.x, 0);
    EXPECT_EQ(lootsie.y, 0);
    EXPECT_EQ(lootsie.badge, "1");
    EXPECT_EQ(lootsie.width, 110);  // the face drawn at build time and embedded in the host
    EXPECT_TRUE(sessionM.onStage);
    EXPECT_EQ(sessionM.x, 0);
    EXPECT_EQ(sessionM.badge, "2");
    EXPECT_EQ(sessionM.width, 110);
    EXPECT_TRUE(lockScreen.onStage);
    EXPECT_EQ(lockScreen.width, 64);
    // Flush with the right edge of a stage 1024 wide: the 64-pixel face starts at x = 960.
    EXPECT_EQ(lockScreen.x, 1024 - 64);
    EXPECT_EQ(lockScreen.y, 0);
    EXPECT_GE(callCount(services::LockScreenExtension::EXTENSION_ID, "showOptIn"), 1u);

    const auto& playing = buttons[kPlayingFrame];
    // at() also requires the entry to exist, so the services must still be active during play,
    // with just their buttons gone from the stage.
    EXPECT_FALSE(playing.at("lootsie").onStage);
    EXPECT_FALSE(playing.at("sessionM").onStage);
    EXPECT_FALSE(playing.at("lockScreen").onStage);

    // Every service was started; channels were handed over; the Lootsie timer awarded.
    EXPECT_EQ(callCount(services::GooglePlayGamesExtension::EXTENSION_ID, "signIn"), 1u);
    EXPECT_EQ(callCount(services::GameCircleExtension::EXTENSION_ID, "create"), 1u);
    EXPECT_EQ(callCount(services::GameThriveExtension::EXTENSION_ID, "init"), 1u);
    EXPECT_EQ(callCount(services::QVNotifyExtension::EXTENSION_ID, "checkPollService"), 2u);
    EXPECT_GE(callCount(services::LootsieExtension::EXTENSION_ID, "showAchievementFunctionKey"), 1u);
    // The host's error output: a run in order reports nothing there.
    EXPECT_EQ(messages.str(), "");
}

TEST_F(GameServicesRun, WithoutAnyServiceTheGamePlaysOn) {
    play();
    ASSERT_TRUE(ranToTheEnd) << messages.str();
    const auto& menu = buttons[kMainMenuFrame];
    // SessionM takes no part and quick launch stays off; the Lootsie button stands without
    // effect on the service, as its provider does on the desktop.
    EXPECT_EQ(menu.count("sessionM"), 0u);
    EXPECT_FALSE(menu.at("lockScreen").onStage);
    EXPECT_TRUE(menu.at("lootsie").onStage);
    EXPECT_FALSE(buttons[kPlayingFrame].at("lootsie").onStage);
    EXPECT_TRUE(debugged("SessionM:  is not supported on this platform!"));
    EXPECT_TRUE(debugged("GooglePlay Service Not Supported"));
    // Game circle is still created without its extension, with the feature named by the "agc"
    // setting.
    EXPECT_TRUE(debugged("Creating game circle with features:Achievements"));
    EXPECT_TRUE(debugged("Push is not supported or is turned off..."));
    EXPECT_TRUE(debugged("Error creating poll service:Extension context not available."));
    EXPECT_TRUE(debugged("Fully Initialized."));
    // Missing services show up in the debug lines alone and are not reported as errors.
    EXPECT_EQ(messages.str(), "");
}

TEST_F(GameServicesRun, TheQuickLaunchOverlayAndTheLockScreenButtonOpenTheSameSettings) {
    installFakes();
    const std::string lockScreen = services::LockScreenExtension::EXTENSION_ID;
    // Both clicks come before the one on frame 160 that starts play. The second, at x = 1000,
    // falls within the button's 960 to 1024; the first, at x = 700, is well clear of it, so it can
    // reach only the overlay.
    play("<text lang=\"ctx\">desktop</text><text lang=\"qui\">true</text><text lang=\"ovr\">quickLaunch</text>",
         std::string("150 click 700 100\n") +  // the overlay's panel, left of the button
             "152 click 1000 30\n" +         // the lock-screen button at the top right
             "160 click " + kPlay + "\n");
    ASSERT_TRUE(ranToTheEnd) << messages.str();
    // The last frame before the first click, showing that the button was already up.
    EXPECT_TRUE(buttons[149].at("lockScreen").onStage);
    // One call per click; a click that missed, or opened the settings twice, would change the
    // count.
    EXPECT_EQ(callCount(lockScreen, "showSettings"), 2u);
    EXPECT_EQ(std::count(debug.begin(), debug.end(), "QuickLaunch onShowSettings"), 2);
    EXPECT_FALSE(buttons[kPlayingFrame].at("lockScreen").onStage);
    EXPECT_EQ(messages.str(), "");
}

}  // namespace
}  // namespace wob::hostrun
