/*
 * Checks the MediaBrix adapter against a fake network front, a reward manager and an application,
 * with timers moved by hand. The setting string decides the app id, the zones and the texts; the
 * network's start report triggers the loads, and later reports mark zones ready, unavailable,
 * rewarded or closed. Tracking, loads, shows and answers to the game go into one shared journal,
 * so the tests can compare their exact order across these parties. A query must come before a
 * show, because the query picks the zone that showRewardedVideo then uses. Many tests call make()
 * again for each row to start from a new adapter.
 */
#include <cctype>
#include <ostream>
#include <stdexcept>

#include "runtime/dynamic/DynamicObject.h"
#include "tests/adservices/MediaBrixFixture.h"

namespace adservices::testing {
namespace {

const char* const kRewards = "Android_Rewards";
const char* const kRescue = "Android_Rescue";

using MediaBrix = MediaBrixFixture;

TEST_F(MediaBrix, WithoutItsExtensionTheAdapterIsNeverMadeNorJoins) {
    use({{"mbr", "APP"}});
    // Installed although the adapter is never made, so that a join made before the failure would
    // be recorded.
    qvgamewrapper::QVGameWrapper::rewardAdManager = rewards;
    try {
        AdNetworkBase::create<MediaBrixAd>();
        // Reached only if create returns; without it the test would pass when nothing is thrown.
        ADD_FAILURE() << "made without its extension";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "ads.mediabrix is not installed");
    }
    EXPECT_TRUE(rewards->joined.empty());
    EXPECT_FALSE(wrote("Created Ad Provider:"));
}

TEST_F(MediaBrix, JoinsTheRewardManagerOnceAndInitialisesTheNetworkWithTheManifestBase) {
    // The address has to be loaded before make(), because the adapter hands it to the network
    // while it is being made. The host already ends in a slash, and the expected base has just one
    // slash between it and the path.
    ASSERT_TRUE(qvgamewrapper::ServiceAddresses::load(
        "<application><services><mediaBrixManifest>https://mb.example/</mediaBrixManifest></services></application>"));
    make("APP-7");
    ASSERT_EQ(rewards->joined.size(), 1u);
    EXPECT_EQ(rewards->joined[0], adapter);
    EXPECT_EQ(callsOf(*front), (Lines{"initialize(https://mb.example/manifest/,APP-7)"}));
    EXPECT_EQ(adapter->networkName, "mediabrix");
    EXPECT_TRUE(adapter->supportsRewardedVideo);
    EXPECT_TRUE(adapter->includesRewardUI());
}

TEST_F(MediaBrix, WithoutAManifestHostTheBaseIsThePathAlone) {
    // Drops any host loaded earlier, since the addresses are held statically and could come from
    // another test. The path then keeps its leading slash.
    qvgamewrapper::ServiceAddresses::reset();
    make("APP-7");
    EXPECT_EQ(callsOf(*front), (Lines{"initialize(/manifest/,APP-7)"}));
}

// Both forms of the setting, seen in what the network is handed: the id, the zones loaded at
// its start and the texts of each load.
struct SettingRow {
    const char* label;
    const char* mbr;
    const char* appID;
    Lines zones;
    const char* title;
    const char* reward;
    const char* rescueTitle;
    const char* rescueText;
};
void PrintTo(const SettingRow& row, std::ostream* os) { *os << row.label; }

class MediaBrixSetting : public MediaBrixFixture, public ::testing::WithParamInterface<SettingRow> {};

TEST_P(MediaBrixSetting, GivesTheIdTheZonesAndTheTexts) {
    const SettingRow& row = GetParam();
    make(row.mbr);
    EXPECT_EQ(adapter->appID(), row.appID);
    // Loading begins with this report and not with make(), so without it there would be no loads
    // to look at.
    report("onStarted", "ok");
    Lines zones;
    for (const auto& load : loads()) {
        zones.push_back(load.zone);
        // The two zones fill the same members from different sources. A rewards load uses the
        // achievement text for both title and achievementText; a rescue load uses the rescue
        // title, and puts the rescue text into both achievementText and rewardText. Only
        // rescueTitle is the same in both.
        const bool rescue = load.zone == kRescue;
        EXPECT_EQ(load.text("title"), rescue ? row.rescueTitle : row.title) << load.zone;
        EXPECT_EQ(load.text("achievementText"), rescue ? row.rescueText : row.title) << load.zone;
        EXPECT_EQ(load.text("rewardText"), rescue ? row.rescueText : row.reward) << load.zone;
        EXPECT_EQ(load.text("rescueTitle"), row.rescueTitle) << load.zone;
    }
    EXPECT_EQ(zones, row.zones);
}

// A setting without pairs is taken whole as the app id and has rescue texts of its own. With
// pairs, missing or empty help texts fall back to the achievement and reward texts, so "Well
// done!" also becomes the rescue title. An unknown mode is not replaced by a default: it loads no
// zone. Labels hold spaces, which test names may not, so the last argument turns "help texts" into
// help_texts.
INSTANTIATE_TEST_SUITE_P(
    Forms, MediaBrixSetting,
    ::testing::Values(
        SettingRow{"plain", "MB-PLAIN", "MB-PLAIN", {kRewards}, "Level Complete!", "Unlock Next Level For Free!",
                   "Title", "Unlock to keep playing!"},
        SettingRow{"pairs", "appID,A1;achievementText,Well done!;rewardText,Get a hint;mode,both", "A1",
                   {kRewards, kRescue}, "Well done!", "Get a hint", "Well done!", "Get a hint"},
        SettingRow{"help texts", "appID,A2;achievementText,T;rewardText,R;mode,rescue;helpTitle,Stuck?;helpText,Go on",
                   "A2", {kRescue}, "T", "R", "Stuck?", "Go on"},
        SettingRow{"empty help texts", "appID,A3;achievementText,T;rewardText,R;helpTitle,;helpText,", "A3",
                   {kRewards}, "T", "R", "T", "R"},
        // Pairs without texts or mode keep the initial values: the rewards zone is served.
        SettingRow{"pairs without texts", "appID,A4", "A4", {kRewards}, "Level Complete!",
                   "Unlock Next Level For Free!", "Level Complete!", "Unlock Next Level For Free!"},
        SettingRow{"unknown mode", "appID,A5;mode,all", "A5", {}, "Level Complete!", "Unlock Next Level For Free!",
                   "Level Complete!", "Unlock Next Level For Free!"}),
    [](const auto& info) {
        std::string name;
        // The cast is needed because isalnum is undefined for negative values, which a plain char
        // can hold.
        for (char c : std::string(info.param.label)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST_F(MediaBrix, EachLoadCarriesTheEightTextsOfItsZone) {
    make("appID,A;achievementText,Ach;rewardText,Rew;mode,both;helpTitle,HT;helpText,HX");
    report("onStarted", "ok");
    // In mode both the rewards zone is loaded first, so index 0 is compared with the first text of
    // each pair and index 1 with the second.
    auto all = loads();
    ASSERT_EQ(all.size(), 2u);
    const std::vector<std::pair<std::string, std::pair<std::string, std::string>>> expected{
        {"title", {"Ach", "HT"}},
        {"optinbuttonText", {"Watch Now!", "Watch Now!"}},
        {"enticeText", {"Just watch this short video for ", "Just watch this short video for "}},
        {"rescueTitle", {"HT", "HT"}},
        {"loadingText", {"Loading", "Loading"}},
        {"achievementText", {"Ach", "HX"}},
        {"rewardText", {"Rew", "HX"}},
        {"useMBbutton", {"true", "true"}},
    };
    for (const auto& [member, values] : expected) {
        EXPECT_EQ(all[0].text(member), values.first) << member;
        EXPECT_EQ(all[1].text(member), values.second) << member;
    }
    // Comparing the size as well catches a ninth member, which the loop above would not notice.
    auto* texts = dynamic_cast<rt::DynamicObject*>(all[0].texts.get());
    ASSERT_NE(texts, nullptr);
    EXPECT_EQ(texts->size(), expected.size());
}

// The start itself tracks loadingRewardAd once, whatever the mode, and each zone then tracks its
// own load. That is why mode rewards shows the line twice, while "Both", which matches no mode
// because case counts, shows it once and loads nothing.
TEST_F(MediaBrix, StartLoadsTheZonesOfTheMode) {
    struct Row {
        const char* mbr;
        Lines journal;
    };
    const std::vector<Row> rows{
        {"appID,A;mode,rewards",
         {"track loadingRewardAd-mediabrix", "track loadingRewardAd-mediabrix", "load Android_Rewards"}},
        {"appID,A;mode,rescue",
         {"track loadingRewardAd-mediabrix", "track loadingViewsRescueVideo-mediabrix", "load Android_Rescue"}},
        {"appID,A;mode,both",
         {"track loadingRewardAd-mediabrix", "track loadingRewardAd-mediabrix", "load Android_Rewards",
          "track loadingViewsRescueVideo-mediabrix", "load Android_Rescue"}},
        {"appID,A;mode,Both", {"track loadingRewardAd-mediabrix"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mbr);
        make(row.mbr);
        report("onStarted", "started");
        EXPECT_EQ(journal, row.journal);
    }
}

// Which zone a query asks about, for the mode of the setting and the game's video type.
TEST_F(MediaBrix, VideoTypesMapOntoZones) {
    struct Row {
        const char* mode;
        const char* type;
        Lines ready;
        const char* currentMode;
        bool available;
    };
    // The types achievement and help pick a fixed zone, even one the setting never loads.
    // "replace" follows the mode of the setting, and both settles on rewards. A type that matches
    // nothing is kept as the current mode, so the query answers false even with both zones ready.
    const std::vector<Row> rows{
        {"rewards", "achievement", {kRewards}, "rewards", true},
        {"rewards", "achievement", {}, "rewards", false},
        {"rewards", "help", {kRewards}, "rescue", false},  // the rescue zone is never loaded
        {"both", "help", {kRescue}, "rescue", true},
        {"rewards", "replace", {kRewards}, "rewards", true},
        {"both", "replace", {kRewards, kRescue}, "rewards", true},
        {"rescue", "replace", {kRescue}, "rescue", true},
        {"both", "rescue", {kRescue}, "rescue", true},
        {"both", "both", {kRewards}, "rewards", true},
        {"both", "standard", {kRewards, kRescue}, "standard", false},
        {"both", "Achievement", {kRewards, kRescue}, "Achievement", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.mode) + " / " + row.type);
        make(std::string("appID,A;mode,") + row.mode);
        startAndLoad(row.ready);
        EXPECT_EQ(adapter->isRewardedVideoAvailable(row.type, "replace", "replace", "replace"), row.available);
        EXPECT_EQ(adapter->currentMode(), row.currentMode);
        // Only an unmapped type leaves a line in the journal. A zone that is merely not ready
        // makes the query false without tracking anything.
        bool mapped = std::string(row.currentMode) == "rewards" || std::string(row.currentMode) == "rescue";
        EXPECT_EQ(journal, mapped ? Lines{}
                                  : Lines{"track rewardStats-mediabrix-fail-unsupported-type: " +
                                          std::string(row.currentMode)});
    }
}

TEST_F(MediaBrix, ReadyReportsTrackTheirZone) {
    make("appID,A;mode,both");
    // The third zone is unknown to the adapter and must add no line, hence two lines for three
    // reports.
    for (const char* zone : {kRewards, kRescue, "Android_Other"}) report("onAdReady", zone);
    EXPECT_EQ(journal, (Lines{"track rewardVideoReady-mediabrix", "track viewAdReady-mediabrix"}));
    EXPECT_TRUE(adapter->isReadyRewards());
    EXPECT_TRUE(adapter->isReadyViews());
}

TEST_F(MediaBrix, AReadyVideoIsShownOnceAndTheZoneIsNoLongerReady) {
    make("appID,A;mode,both");
    startAndLoad({kRewards, kRescue});
    // This query does more than check readiness: it sets the current mode to rewards. The later
    // one with help switches it to rescue, and the show, which takes no argument, follows.
    ASSERT_TRUE(adapter->isRewardedVideoAvailable("achievement", "replace", "replace", "replace"));
    adapter->showRewardedVideo();
    EXPECT_EQ(journal, (Lines{"track showingRewardVideo-mediabrix", "show Android_Rewards"}));
    // The show itself uses up the zone; no report from the network is needed to make it
    // unavailable.
    EXPECT_FALSE(adapter->isRewardedVideoAvailable("achievement", "replace", "replace", "replace"));

    journal.clear();
    ASSERT_TRUE(adapter->isRewardedVideoAvailable("help", "replace", "replace", "replace"));
    adapter->showRewardedVideo();
    EXPECT_EQ(journal, (Lines{"track showingViewsRescueVideo-mediabrix", "show Android_Rescue"}));
    EXPECT_FALSE(adapter->isReadyViews());
}

// A show that cannot happen still answers the game, which is waiting for an outcome.
TEST_F(MediaBrix, AShowThatCannotHappenAnswersRewardVideoFail) {
    struct Row {
        const char* label;
        Lines ready;
        const char* type;
        bool vendorFails;
        Lines journal;
    };
    const std::vector<Row> rows{
        {"zone not ready", {}, "achievement", false, {"game rewardVideoFail"}},
        {"other zone ready", {kRescue}, "achievement", false, {"game rewardVideoFail"}},
        {"no zone for the type", {kRewards, kRescue}, "standard", false, {"game rewardVideoFail"}},
        {"the network fails", {kRewards}, "achievement", true,
         {"track showingRewardVideo-mediabrix", "game rewardVideoFail"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        make("appID,A;mode,both");
        // Set after make(), which supplies the front. The show is tracked before the network is
        // called, so in this row the journal keeps the tracking line although the call fails.
        if (row.vendorFails) front->fail("show", "the video player crashed");
        startAndLoad(row.ready);
        // The answer is ignored, as the call is here to choose the mode. Clearing the journal
        // afterwards removes the unsupported-type line it tracks for "standard".
        adapter->isRewardedVideoAvailable(row.type, "replace", "replace", "replace");
        journal.clear();
        debug.clear();
        EXPECT_NO_THROW(adapter->showRewardedVideo());
        EXPECT_EQ(journal, row.journal);
        // One line with either prefix is enough: the first three rows are refused by the adapter,
        // the last reports the network's error.
        bool explained = false;
        for (const auto& line : debug)
            explained = explained || line.rfind("MediaBrix : ", 0) == 0 || line.rfind("mediabrix could not", 0) == 0;
        EXPECT_TRUE(explained);
        if (row.vendorFails) {
            EXPECT_TRUE(wrote("mediabrix could not show an ad: the video player crashed"));
        }
    }
}

// The four ways a video closes, each in its exact order, then a zone the adapter does not know.
TEST_F(MediaBrix, ClosedVideosAnswerTheGameInTheirOrder) {
    struct Row {
        const char* zone;
        bool confirmed;
        Lines journal;
    };
    // The two outcomes differ in order. With a reward the game is answered first, then the close
    // is tracked and the zone loaded again; without one the tracking and the load come first and
    // the game hears of the failure last.
    const std::vector<Row> rows{
        {kRescue, true,
         {"game rewardVideoComplete", "track rescueViewSuccess-mediabrix", "track loadingViewsRescueVideo-mediabrix",
          "load Android_Rescue"}},
        {kRescue, false,
         {"track rescueViewdDeclined-mediabrix", "track loadingViewsRescueVideo-mediabrix", "load Android_Rescue",
          "game rewardVideoFail"}},
        {kRewards, true,
         {"game rewardVideoComplete", "track rewardSuccess-mediabrix", "track loadingRewardAd-mediabrix",
          "load Android_Rewards"}},
        {kRewards, false,
         {"track rewardDeclined-mediabrix", "track loadingRewardAd-mediabrix", "load Android_Rewards",
          "game rewardVideoFail"}},
        {"Android_Other", true, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.zone) + (row.confirmed ? " with reward" : " without reward"));
        make("appID,A;mode,both");
        startAndLoad({kRewards, kRescue});
        // Selects the zone that the row closes. For Android_Other a rewards video is shown
        // instead, and closing the unknown zone must neither answer the game nor load anything.
        adapter->isRewardedVideoAvailable(row.zone == std::string(kRescue) ? "help" : "achievement", "replace",
                                          "replace", "replace");
        adapter->showRewardedVideo();
        // Reported before the journal is cleared, so the expected lines belong to the close alone.
        if (row.confirmed) report("onAdRewardConfirmation", row.zone);
        journal.clear();
        report("onAdClosed", row.zone);
        EXPECT_EQ(journal, row.journal);
    }
    EXPECT_TRUE(wrote("MediaBrix : closed an unknown zone Android_Other"));
}

// A confirmed reward counts for one video only: the next close without a confirmation is a
// decline, and a show clears a confirmation that came before it.
TEST_F(MediaBrix, AConfirmedRewardCountsOnce) {
    make("appID,A");
    startAndLoad({kRewards});
    // The first close uses up this confirmation and completes; the second finds none and fails.
    // The confirmation after that is wiped by the show, so the third close fails too.
    report("onAdRewardConfirmation", kRewards);
    report("onAdClosed", kRewards);
    report("onAdClosed", kRewards);
    report("onAdRewardConfirmation", kRewards);
    // Makes sure the zone is ready, because a refused show would answer the game with a failure of
    // its own and add a fourth outcome.
    report("onAdReady", kRewards);
    adapter->isRewardedVideoAvailable("achievement", "replace", "replace", "replace");
    adapter->showRewardedVideo();
    report("onAdClosed", kRewards);
    Lines outcomes;
    for (const auto& line : journal)
        if (line.rfind("game ", 0) == 0) outcomes.push_back(line);
    EXPECT_EQ(outcomes, (Lines{"game rewardVideoComplete", "game rewardVideoFail", "game rewardVideoFail"}));
}

TEST_F(MediaBrix, NewTextsReachOnlyTheNextLoad) {
    make("appID,A;mode,both;helpTitle,Stuck?;helpText,Go on");
    startAndLoad({kRewards, kRescue});
    // Changes the achievement and reward texts after both loads went out. Those two loads must
    // keep the old texts.
    adapter->isRewardedVideoAvailable("achievement", "Good job!", "Extra life", "replace");
    auto before = loads();
    ASSERT_EQ(before.size(), 2u);
    EXPECT_EQ(before[0].text("title"), "Level Complete!");
    EXPECT_EQ(before[0].text("rewardText"), "Unlock Next Level For Free!");

    adapter->showRewardedVideo();
    // Each close loads its zone again, which gives loads 2 and 3: the rewards one carries the new
    // texts, the rescue one still has its own.
    report("onAdClosed", kRewards);
    report("onAdClosed", kRescue);
    auto after = loads();
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(after[2].zone, kRewards);
    EXPECT_EQ(after[2].text("title"), "Good job!");
    EXPECT_EQ(after[2].text("achievementText"), "Good job!");
    EXPECT_EQ(after[2].text("rewardText"), "Extra life");
    // The rescue texts are not touched by a query.
    EXPECT_EQ(after[3].zone, kRescue);
    EXPECT_EQ(after[3].text("title"), "Stuck?");
    EXPECT_EQ(after[3].text("rewardText"), "Go on");
    // "replace" keeps what the last query gave.
    adapter->isRewardedVideoAvailable("achievement", "replace", "replace", "replace");
    EXPECT_EQ(adapter->achievementText(), "Good job!");
    EXPECT_EQ(adapter->rewardText(), "Extra life");
}

TEST_F(MediaBrix, AnUnavailableRewardsZoneIsLoadedAgainAfterTheRetryDelay) {
    make("appID,A;mode,both");
    startAndLoad({});
    // Only the rewards zone has a retry. An unavailable rescue zone is tracked and nothing more.
    report("onAdUnavailable", kRescue);
    EXPECT_FALSE(adapter->retrying());
    report("onAdUnavailable", kRewards);
    EXPECT_TRUE(adapter->retrying());
    EXPECT_EQ(journal, (Lines{"track Android_Rescue-Unavailable-mediabrix", "track Android_Rewards-Unavailable-mediabrix"}));

    // A second report while the timer runs leaves its end where it was.
    journal.clear();
    // 60000 and 59999 add up to 119999 ms, one short of the delay counted from the first report.
    // Had the second report restarted the timer, it would end at 180000 and the next single
    // millisecond would bring nothing.
    advance(60000);
    report("onAdUnavailable", kRewards);
    advance(59999);
    EXPECT_EQ(journal, (Lines{"track Android_Rewards-Unavailable-mediabrix"}));
    advance(1);
    EXPECT_EQ(journal, (Lines{"track Android_Rewards-Unavailable-mediabrix", "track mediaBrixRecheckFromTimer",
                              "track loadingRewardAd-mediabrix", "load Android_Rewards"}));
    EXPECT_FALSE(adapter->retrying());
    // One-shot: nothing more comes.
    journal.clear();
    advance(MediaBrixAd::kRetryDelayMs * 3);
    EXPECT_TRUE(journal.empty());
}

// Readiness does not stop the timer; it is looked at when the timer fires. The recheck is
// therefore still tracked, but no load follows. The timer starts even though the mode is rescue.
TEST_F(MediaBrix, TheRetryLoadsNothingOnceTheRewardsZoneIsReady) {
    make("appID,A;mode,rescue");
    startAndLoad({});
    report("onAdUnavailable", kRewards);
    report("onAdReady", kRewards);
    journal.clear();
    advance(MediaBrixAd::kRetryDelayMs);
    EXPECT_EQ(journal, (Lines{"track mediaBrixRecheckFromTimer"}));
}

TEST_F(MediaBrix, FocusPausesAndResumesTheNetworkAndExitEndsIt) {
    make("appID,A");
    startAndLoad({});
    report("onAdUnavailable", kRewards);
    // At 100000 ms the timer has 20000 left when the application loses focus. The 50000 that pass
    // while it is inactive would have been enough to fire it.
    advance(100000);
    app->setActive(false);
    EXPECT_EQ(front->callsOf("pause").size(), 1u);
    EXPECT_FALSE(adapter->retrying());
    // A stopped timer never fires; activation starts its whole delay afresh.
    advance(50000);
    app->setActive(true);
    EXPECT_EQ(front->callsOf("resume").size(), 1u);
    EXPECT_TRUE(adapter->retrying());
    journal.clear();
    // Resuming with the remaining 20000 ms would fire within this span, so an empty journal shows
    // that the full delay began again.
    advance(MediaBrixAd::kRetryDelayMs - 1);
    EXPECT_TRUE(journal.empty());
    advance(1);
    EXPECT_EQ(journal, (Lines{"track mediaBrixRecheckFromTimer", "track loadingRewardAd-mediabrix", "load Android_Rewards"}));

    // With the rewards zone ready, activation starts no timer.
    report("onAdReady", kRewards);
    // The network is still resumed on this round, as the count of 2 shows; only the retry depends
    // on the zone.
    app->setActive(false);
    app->setActive(true);
    EXPECT_FALSE(adapter->retrying());
    EXPECT_EQ(front->callsOf("resume").size(), 2u);

    EXPECT_TRUE(front->callsOf("destroy").empty());
    app->exit(0);
    EXPECT_EQ(front->callsOf("destroy").size(), 1u);
}

TEST_F(MediaBrix, AFailingLifecycleCallStaysWithTheAdapter) {
    make("appID,A");
    // The failure has to end in a log line, because an exception leaving the adapter would pass
    // through the application's own change of focus.
    front->fail("pause", "no session");
    EXPECT_NO_THROW(app->setActive(false));
    EXPECT_TRUE(wrote("MediaBrix : pause failed: no session"));
}

TEST_F(MediaBrix, AGoneAdapterNoLongerFollowsTheApplication) {
    make("appID,A");
    // The reward manager's list shares ownership of the adapter, so it must be emptied too or the
    // reset below would not destroy it.
    rewards->joined.clear();
    adapter.reset();
    // The application outlives the adapter. A listener left behind would show up here as a pause
    // or destroy call on the front.
    app->setActive(false);
    app->setActive(true);
    app->exit(0);
    EXPECT_TRUE(front->callsOf("pause").empty());
    EXPECT_TRUE(front->callsOf("destroy").empty());
}

}  // namespace
}  // namespace adservices::testing
