// Quick launch as start-up makes it, with a fake lock-screen extension and a recording overlay
// manager.
#include <gtest/gtest.h>

#include "qvgamewrapper/assets/ActionManager.h"
#include "qvgamewrapper/seams/IOverlayManager.h"
#include "runtime/display/Sprite.h"
#include "runtime/events/Event.h"
#include "services/QuickLaunchManager.h"
#include "services/extensions/PlatformFronts.h"
#include "tests/services/HostedServicesFixture.h"

namespace services::testing {
namespace {

// Records the locations it is asked to check and ignores activation, so a test can count how often
// quick launch reported its own.
class RecordingOverlays final : public qvgamewrapper::seams::IOverlayManager {
public:
    void checkOverlaysWithGameLocation(const std::string& location) override { locations.push_back(location); }
    void onActivate() override {}
    int count(const std::string& location) const {
        return static_cast<int>(std::count(locations.begin(), locations.end(), location));
    }
    Strings locations;
};

class QuickLaunchTest : public HostedServices {
protected:
    // The action registry is static and outlives a fixture, so it is emptied on both sides of a
    // test; otherwise a verb registered by one test could answer in the next.
    void SetUp() override {
        HostedServices::SetUp();
        qvgamewrapper::assets::ActionManager::resetForTesting();
    }
    void TearDown() override {
        qvgamewrapper::seams::OverlayManagerSeam::reset();
        qvgamewrapper::assets::ActionManager::resetForTesting();
        HostedServices::TearDown();
    }
    // An absent value leaves the "qui" key out of the settings, which is a different case from a
    // value other than "true".
    void start(std::optional<std::string> qui) {
        std::map<std::string, std::string> settings = {{"ctx", "googleplay"}};
        if (qui) settings["qui"] = *qui;
        startWith(settings);
        // Installed once start-up is over, so the counts cover only what the test triggers
        // afterwards.
        qvgamewrapper::seams::OverlayManagerSeam::install(overlays);
    }
    QuickLaunchManager& manager() { return *QuickLaunchManager::getInstance(); }
    // Copes with a manager that made no button, as well as with a button that is off the stage.
    bool buttonOnStage() { return manager().button() && manager().button()->stage(); }
    std::shared_ptr<RecordingOverlays> overlays = std::make_shared<RecordingOverlays>();
};

TEST_F(QuickLaunchTest, MainMenuAsksForTheOptInAndReportsTheLocation) {
    auto f = fake(LockScreenExtension::EXTENSION_ID);
    start("true");
    EXPECT_EQ(callsOf(*f), (Strings{"init"}));
    EXPECT_TRUE(debugged("QuickLaunch Creating"));
    EXPECT_TRUE(debugged("QuickLaunch Finished"));
    ASSERT_TRUE(manager().active());
    // Places the button in the top right corner of the 1024-wide stage.
    EXPECT_EQ(manager().button()->x(), 1024 - QuickLaunchManager::kButtonSize);
    EXPECT_EQ(manager().button()->y(), 0);

    // Reported twice on purpose: the opt-in and the location are repeated each time, but the
    // button must not be added a second time.
    api().reportGameState("main_menu");
    api().reportGameState("main_menu");
    EXPECT_EQ(callsSince(*f, 1), (Strings{"showOptIn", "showOptIn"}));
    EXPECT_EQ(overlays->count(QuickLaunchManager::LOCATION), 2);
    EXPECT_EQ(debugCount("QuickLaunch Showing Opt-In"), 2);
    EXPECT_TRUE(debugged("QuickLaunch: received game state: main_menu"));
    ASSERT_TRUE(buttonOnStage());
    // The last child is the topmost one, so nothing covers the button.
    EXPECT_EQ(stageChildren().back(), manager().button().get());
    int copies = 0;
    for (auto* child : stageChildren()) copies += child == manager().button().get();
    EXPECT_EQ(copies, 1);

    api().reportGameState("playing");
    EXPECT_FALSE(buttonOnStage());
    // Three calls came before: init and two showOptIn. Leaving the menu must add none.
    EXPECT_EQ(callsSince(*f, 3), Strings{});
    EXPECT_EQ(overlays->count(QuickLaunchManager::LOCATION), 2);
}

TEST_F(QuickLaunchTest, TheVerbAndAClickOpenTheSettings) {
    auto f = fake(LockScreenExtension::EXTENSION_ID);
    start("true");
    qvgamewrapper::assets::ActionManager::doAction(QuickLaunchManager::VERB);
    EXPECT_EQ(callsSince(*f, 1), (Strings{"showSettings"}));
    api().reportGameState("main_menu");
    // Counted after the menu state, which itself calls showOptIn, so that only the click's call is
    // compared below.
    const size_t before = f->calls().size();
    rt::MouseEvent clickEvent(rt::MouseEvent::CLICK);
    manager().button()->dispatchEvent(clickEvent);
    EXPECT_EQ(callsSince(*f, before), (Strings{"showSettings"}));
    // One line from the verb and one from the click.
    EXPECT_EQ(debugCount("QuickLaunch onShowSettings"), 2);
}

TEST_F(QuickLaunchTest, StaysOffWithoutTheSettingOrTheService) {
    struct Row {
        std::optional<std::string> qui;
        bool installed;
        bool initFails;
    };
    // Only the exact text "true" turns quick launch on, so "True" and "1" stay off; the last two
    // rows have the setting but no working service.
    const std::vector<Row> rows = {{std::nullopt, true, false}, {"True", true, false}, {"1", true, false},
                                   {"true", false, false},      {"true", true, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.qui.value_or("(absent)") + (row.installed ? "" : " no extension") +
                     (row.initFails ? " init fails" : ""));
        std::shared_ptr<rt::FakeExtension> f;
        if (row.installed) f = fake(LockScreenExtension::EXTENSION_ID);
        if (f && row.initFails) f->fail("init", "no lock screen here");
        start(row.qui);
        EXPECT_FALSE(manager().active());
        api().reportGameState("main_menu");
        qvgamewrapper::assets::ActionManager::doAction(QuickLaunchManager::VERB);
        if (f) {
            // A failing init is still recorded as a call, so the last row expects it once and
            // nothing after it. An absent setting compares unequal to "true" and expects no calls.
            EXPECT_EQ(callsOf(*f), row.qui == "true" ? Strings{"init"} : Strings{});
        }
        EXPECT_FALSE(buttonOnStage());
        EXPECT_EQ(overlays->count(QuickLaunchManager::LOCATION), 0);
        EXPECT_TRUE(host->fullyInitialized());
        // A fresh host for the next row; the overlay recorder is kept, so its count must stay 0
        // across all rows.
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace services::testing
