// The manager's verbs, its seam and what it does with odd registrations.
#include "tests/qvgamewrapper/overlays/OverlayFixture.h"

#include "adservices/IRewardAdManager.h"

namespace qvgamewrapper::overlays::testing {
namespace {

using assets::ActionManager;

// A rewarded-video manager that notes the outcomes it is told.
class RecordingRewards final : public adservices::IRewardAdManager {
public:
    // The log is held by reference, so what this object records shows up directly in the vector
    // the test passed in, which has to outlive the calls made here.
    explicit RecordingRewards(Strings& log) : log_(log) {}
    bool isRewardedVideoAvailable(const std::string&, const std::string&, const std::string&, const std::string&) override {
        return false;
    }
    bool isRewardedVideoAvailableFiltered(const std::string&, const std::optional<std::string>&) override { return false; }
    void pause() override {}
    void resume() override {}
    void requestRewardedVideo() override {}
    void requestRewardedVideoFiltered(const std::string&, const std::optional<std::string>&) override {}
    void supplyRewardUI(const rt::Value&) override {}
    void listenForCurrencyEvent(const rt::Value&) override {}
    void customOptIn(bool) override {}
    void customOptInFiltered(bool, const std::optional<std::string>&) override {}
    void showCurrencyOffer() override {}
    void videoSuccess() override { log_.push_back("videoSuccess"); }
    void videoFail() override { log_.push_back("videoFail"); }

private:
    Strings& log_;
};

class OverlayManagerTest : public OverlayFixture {};

// Installing the seam registers no verbs by itself. The "setVar" sent straight afterwards is
// dropped and "before" stays unset. The first location report is what brings the manager up, and
// from then on the same verb stores its value.
TEST_F(OverlayManagerTest, TheFirstReportThroughTheSeamMakesTheManagerAndItsVerbs) {
    OverlayManager::installSeam();
    auto seam = seams::OverlayManagerSeam::get();
    ASSERT_TRUE(seam);
    ActionManager::doAction("setVar,before,1");
    EXPECT_EQ(OverlayVariables::get("before"), std::nullopt);  // no verbs yet
    seam->checkOverlaysWithGameLocation("main_menu");
    EXPECT_TRUE(debugged("Check overlay with location of:main_menu"));
    ActionManager::doAction("setVar,after,1");
    EXPECT_EQ(OverlayVariables::get("after"), "1");
    // A second install keeps what is there, so a stand-in installed first stays.
    OverlayManager::installSeam();
    // Compares the pointers: the seam fetched before the second install must still be the very
    // object in place.
    EXPECT_EQ(seams::OverlayManagerSeam::get(), seam);
}

TEST_F(OverlayManagerTest, ActivationChangesNothing) {
    packageOverlay("promo", promotion(R"(visibleOn="main_menu")"));
    OverlayManager::registerOverlay("promo");
    loadAll();
    OverlayManager::checkOverlaysWithGameLocation("main_menu");
    // Remembers how much has been logged so far, so that a single extra line written by the
    // activation below would show as a changed count.
    const size_t lines = debug.size();
    OverlayManager::onActivate();
    EXPECT_TRUE(overlay("promo")->showing());
    EXPECT_EQ(overlay("promo")->currentLocation(), "main_menu");
    EXPECT_EQ(debug.size(), lines);
    // The one entry comes from the location report above. A second entry would mean that
    // activation had built the menu again.
    EXPECT_EQ(rendered.size(), 1u);
}

TEST_F(OverlayManagerTest, SettingAVariableStoresTheTextUnderTheName) {
    OverlayManager::onActivate();
    // Four actions run in sequence, split at the semicolons. "a" is first "true" and then
    // overwritten with "false", the surplus "extra" being ignored. "b," carries an empty second
    // argument and stores empty text, whereas "c" has no second argument at all and stores
    // nothing.
    ActionManager::doAction("setVar,a,true;setVar,b,;setVar,a,false,extra;setVar,c");
    EXPECT_EQ(OverlayVariables::get("a"), "false");
    EXPECT_EQ(OverlayVariables::get("b"), "");
    EXPECT_EQ(OverlayVariables::get("c"), std::nullopt);  // one argument short: skipped
}

TEST_F(OverlayManagerTest, RewardedVideoVerbsReachTheRewardManagerOnceThereIsOne) {
    OverlayManager::onActivate();
    ActionManager::doAction("rewardedVideoSuccess;rewardedVideoFail");
    // Two verbs without a manager give two lines, one for each verb. The same count is taken again
    // at the end to show that neither verb complains once a manager is set.
    EXPECT_EQ(debugCount("there is no rewarded-video manager"), 2u);
    EXPECT_TRUE(debugged("rewardedVideoSuccess: there is no rewarded-video manager"));
    Strings outcomes;
    QVGameWrapper::rewardAdManager = std::make_shared<RecordingRewards>(outcomes);
    // The verbs run in the opposite order to the first call, so the recorded outcomes prove that
    // each reaches its own method. The surplus argument on the second makes no difference.
    ActionManager::doAction("rewardedVideoFail;rewardedVideoSuccess,ignored");
    EXPECT_EQ(outcomes, (Strings{"videoFail", "videoSuccess"}));
    EXPECT_EQ(debugCount("there is no rewarded-video manager"), 2u);
}

TEST_F(OverlayManagerTest, OpeningAnAppWritesItsLine) {
    OverlayManager::onActivate();
    ActionManager::doAction("openApp,com.example.other");
    EXPECT_TRUE(debugged("Opening app:com.example.other"));
}

TEST_F(OverlayManagerTest, AnEmptySpecRegistersAnOverlayThatNeverShows) {
    packageOverlay("promo", promotion(R"(visibleOn="main_menu")"));
    OverlayManager::registerOverlay("promo");
    // Registered second, so it sits at index 1 below and "promo" keeps index 0.
    OverlayManager::registerOverlay("");
    loadAll();
    OverlayManager::checkOverlaysWithGameLocation("main_menu");
    const auto all = OverlayManager::overlays();
    // Stops the test here if the count is off, since the lines below index into the list.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1]->overlayName(), "");
    EXPECT_FALSE(all[1]->showing());
    // The module's file name is the overlay's name plus ".mod", which leaves just ".mod" for an
    // empty name. That load fails and is logged, and the overlay stays in the list, hidden,
    // without keeping "promo" from showing.
    EXPECT_TRUE(debugged("Loading:.mod"));
    EXPECT_TRUE(debugged("OVERLAY - Assets failed to load:"));
    EXPECT_TRUE(all[0]->showing());
}

TEST_F(OverlayManagerTest, TheOverlaysMenusAnswerTheirOwnShowMenuVerb) {
    packageOverlay("notifyDynamic", promotion(R"(visibleOn="main_menu")"));
    OverlayManager::registerOverlay("notifyDynamic");
    loadAll();
    OverlayManager::checkOverlaysWithGameLocation("main_menu");
    // The verb is "showMenu" with the overlay's name joined directly to it, so a menu change is
    // addressed to one overlay. The "setVar" after the semicolon still runs once the menu has
    // changed.
    ActionManager::doAction("showMenunotifyDynamic,102;setVar,chan,false");
    // "root" comes from the location report, as this document names no initial menu; "102" comes
    // from the verb.
    EXPECT_EQ(rendered, (Strings{"notifyDynamic root", "notifyDynamic 102"}));
    EXPECT_EQ(OverlayVariables::get("chan"), "false");
    ASSERT_TRUE(documents["notifyDynamic"]);
}

}  // namespace
}  // namespace qvgamewrapper::overlays::testing
