// The rewarded-video manager: availability, texts, requests, the opt-in, outcomes with their
// overlays and close timers, missing modules, the child search, scaling and input blocking.
#include <gtest/gtest.h>

#include "qvgamewrapper/ui/InlineCommand.h"
#include "qvgamewrapper/ui/SimpleButton.h"
#include "runtime/dynamic/MemberTable.h"
#include "runtime/core/Trace.h"
#include "tests/adservices/RewardFixture.h"
#include "tests/qvgamewrapper/support/GpuFrameworkGame.h"

namespace adservices::testing {
namespace {

using qvgamewrapper::QVGameWrapper;

// Adds to the reward fixture a way to load settings whose values contain the separators, and two
// readers that give a plain answer when a field or child is missing, so a failed check reports a
// difference instead of stopping the run.
class RewardAdManagerTest : public RewardFixture {
protected:
    // The descriptor's settings as pairs; values may hold ";" and ",".
    void use(const std::vector<std::pair<std::string, std::string>>& pairs) {
        settings("");
        std::string xml = "<application><id>" + std::string(kApplicationId) +
                          "</id><description><text lang=\"flr\">key</text>";
        // Keys and values go into the XML unescaped, so they must not contain markup characters.
        for (const auto& [key, value] : pairs) xml += "<text lang=\"" + key + "\">" + value + "</text>";
        ASSERT_TRUE(qvgamewrapper::ALSettings::loadXML(xml + "</description></application>"));
    }
    std::string text(const std::shared_ptr<rt::TextField>& field) const { return field ? field->text() : "(none)"; }
    // False for a missing child as well as for a hidden one; the opt-in overlay itself must have
    // loaded.
    bool visible(const std::string& child) const {
        auto object = rewards->optInOverlay()->getChildByName(child);
        return object && object->visible();
    }
};

TEST_F(RewardAdManagerTest, TheWalkFollowsThePriorityListAndTracksEveryAnswer) {
    makeRewards();
    addReward("testRewardVideoAd");
    addReward("hyprmx", false);
    addReward("applovin");  // not in the priority list: never asked
    addReward("mediabrix", false);
    auto adcolony = addReward("adcolony");
    // One answer for each time it is asked: true lets the walk choose it, false is then what the
    // query returns.
    adcolony->answers = {true, false};
    takeTracked();

    // The chosen adapter is asked once more; its second answer is the result.
    EXPECT_FALSE(ask("achievement"));
    EXPECT_EQ(rewards->rewardedVideoProvider(), adcolony);
    // The walk takes mediabrix, hyprmx and adcolony in list order and stops at the first yes.
    // testRewardVideoAd was registered first but is listed last, so it is not reached, and listed
    // names without an adapter leave no line.
    EXPECT_EQ(takeTracked(), (Lines{"isRewardedVideoAvailable-achievement", "rewardStats-getRewardedVideoProvider",
                                    "rewardStats-check-mediabrix", "rewardStats-mediabrix-fail",
                                    "rewardStats-check-hyprmx", "rewardStats-hyprmx-fail",
                                    "rewardStats-check-adcolony", "rewardStats-adcolony-success"}));
    // The adapters get the resolved texts, not placeholders. adcolony appears twice: once from the
    // walk and once from the final question to the chosen adapter.
    EXPECT_EQ(calls, (Lines{"available mediabrix achievement|Good job!|Get a bonus!|Bonus Awarded!",
                            "available hyprmx achievement|Good job!|Get a bonus!|Bonus Awarded!",
                            "available adcolony achievement|Good job!|Get a bonus!|Bonus Awarded!",
                            "available adcolony achievement|Good job!|Get a bonus!|Bonus Awarded!"}));

    // A higher-listed ready adapter wins whatever the registration order.
    auto supersonic = addReward("supersonic");
    // supersonic stands third in the list, ahead of adcolony, and the two names above it are still
    // not ready.
    EXPECT_TRUE(ask("help"));
    EXPECT_EQ(rewards->rewardedVideoProvider(), supersonic);
}

TEST_F(RewardAdManagerTest, NoReadyAdapterAnswersFalseAndClearsTheChoice) {
    makeRewards();
    auto hyprmx = addReward("hyprmx");
    addReward("vungle");
    EXPECT_TRUE(ask());
    // The earlier choice is not kept from the last query; each query walks the list again.
    hyprmx->ready = false;
    takeTracked();
    EXPECT_FALSE(ask("help"));
    EXPECT_EQ(rewards->rewardedVideoProvider(), nullptr);
    // The closing fail line belongs to a walk that finds nobody. A chosen adapter whose second
    // answer is no, as in the test above, returns false without it. vungle is not in the priority
    // list and so has no check line.
    EXPECT_EQ(takeTracked(), (Lines{"isRewardedVideoAvailable-help", "rewardStats-getRewardedVideoProvider",
                                    "rewardStats-check-hyprmx", "rewardStats-hyprmx-fail",
                                    "isRewardedVideoAvailable-fail-help"}));
}

// A title or offer counts as not given when it is "replace" or equals the default text; the text
// configured under "mbr" then takes its place, and the default serves if there is none. Any other
// text from the game wins over the setting.
TEST_F(RewardAdManagerTest, TextsTakeTheirDefaultsAndTheConfiguredMediaBrixTexts) {
    struct Case {
        const char* mbr;  // nullptr: no setting
        const char *title, *offer, *confirmation;
        const char *shownTitle, *shownOffer, *shownConfirmation;
    };
    const char* both = "achievementText,Well ridden!;rewardText,Extra hay!;mode,rewards";
    // In the third row the title "Good job!" becomes "Well ridden!" and the offer "Get a bonus!"
    // becomes "Extra hay!", while the confirmation "Yay" is the game's own and stays.
    const Case cases[] = {
        {nullptr, "replace", "replace", "replace", "Good job!", "Get a bonus!", "Bonus Awarded!"},
        {both, "replace", "replace", "replace", "Well ridden!", "Extra hay!", "Bonus Awarded!"},
        // The game's own "Good job!" is the default text as well.
        {both, "Good job!", "Get a bonus!", "Yay", "Well ridden!", "Extra hay!", "Yay"},
        {both, "Clear round", "Two carrots", "Done", "Clear round", "Two carrots", "Done"},
        {nullptr, "Good job!", "Mine", "replace", "Good job!", "Mine", "Bonus Awarded!"},
        {"rewardText,Extra hay!", "replace", "replace", "replace", "Good job!", "Extra hay!", "Bonus Awarded!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mbr ? c.mbr : "(no mbr)") + " / " + c.title);
        if (c.mbr)
            use({{"mbr", c.mbr}});
        else
            use({});
        // The settings are loaded before the manager is made, so each row's manager starts with
        // its own texts.
        makeRewards();
        addReward("adcolony");
        ask("standard", c.title, c.offer, c.confirmation);
        EXPECT_EQ(rewards->videoTitle(), c.shownTitle);
        EXPECT_EQ(rewards->bonusOffer(), c.shownOffer);
        EXPECT_EQ(rewards->bonusConfirmation(), c.shownConfirmation);
        // The query itself writes the overlay fields; no request has been made yet.
        EXPECT_EQ(text(rewards->titleTextField()), c.shownTitle);
        EXPECT_EQ(text(rewards->rewardTextField()), c.shownOffer);
        EXPECT_EQ(text(rewards->finalRewardText()), c.shownConfirmation);
    }
}

TEST_F(RewardAdManagerTest, TextFieldsFoundShowTheFirstTextsAtOnce) {
    makeRewards();
    // No query has run; the first one replaces "initial" in all three fields.
    EXPECT_EQ(text(rewards->titleTextField()), "initial");
    EXPECT_EQ(text(rewards->rewardTextField()), "initial");
    EXPECT_EQ(text(rewards->finalRewardText()), "initial");
}

// One manager goes through all the ways a request can end, and each step builds on the choice and
// the opt-in the step before left behind, so the steps cannot be reordered freely.
TEST_F(RewardAdManagerTest, RequestPaths) {
    makeRewards();
    // No query yet.
    takeTracked();
    rewards->requestRewardedVideo();
    // The type after the dash is empty because no query has set one.
    EXPECT_EQ(takeTracked(), (Lines{"requestRewardedVideo-", "requestRewardedVideo-noproviders"}));
    // A request that cannot lead to a video is still answered, so the game is not left waiting.
    EXPECT_EQ(takeMessages(), Lines{"rewardVideoFail"});

    // An adapter with screens of its own starts at once; the second request finds no choice.
    auto mediabrix = addReward("mediabrix");
    mediabrix->ownScreens = true;
    ask("help");
    takeTracked();
    calls.clear();
    rewards->requestRewardedVideo();
    EXPECT_EQ(takeTracked(), (Lines{"requestRewardedVideo-help", "ShowRewardedVideoCalled-mediabrix"}));
    EXPECT_EQ(calls, Lines{"show mediabrix"});
    // Starting a video uses up the choice; another video needs a new query first.
    EXPECT_EQ(rewards->rewardedVideoProvider(), nullptr);
    EXPECT_FALSE(onStage(rewards->optInOverlay()));
    EXPECT_TRUE(takeMessages().empty());
    rewards->requestRewardedVideo();
    EXPECT_EQ(takeMessages(), Lines{"rewardVideoFail"});

    // The game's own opt-in gets the type and the title.
    mediabrix->ownScreens = false;
    Lines shown;
    // The supplied function replaces the wrapper's overlay: the request calls it and then waits
    // for the game to answer through customOptIn.
    rewards->supplyRewardUI(rt::Value::function("showOptIn", [&](const rt::ValueList& a) {
        shown.push_back(a.at(0).toText() + "|" + a.at(1).toText());
        return rt::Value();
    }));
    ask("achievement", "Clear round");
    takeTracked();
    rewards->requestRewardedVideo();
    EXPECT_EQ(shown, Lines{"achievement|Clear round"});
    EXPECT_EQ(takeTracked(), (Lines{"requestRewardedVideo-achievement", "rewardStats-showCustomOptIn-mediabrix",
                                    "rewardStats-showCustomOptIn-achievement-mediabrix"}));
    EXPECT_FALSE(onStage(rewards->optInOverlay()));

    // Supplying none brings the wrapper's opt-in back: on frame 1, the offer and buttons hidden.
    rewards->supplyRewardUI(rt::Value());
    // No new query is needed here: the game's opt-in was shown but not answered, so mediabrix is
    // still the choice.
    rewards->requestRewardedVideo();
    EXPECT_EQ(takeTracked(), (Lines{"requestRewardedVideo-achievement", "rewardStats-showOptIn-mediabrix",
                                    "rewardStats-showOptIn-achievement-mediabrix"}));
    ASSERT_TRUE(onStage(rewards->optInOverlay()));
    // The last child is drawn on top, so the opt-in must take the highest index to cover the game.
    EXPECT_EQ(stage->getChildIndex(rewards->optInOverlay().get()), stage->numChildren() - 1);
    auto clip = std::dynamic_pointer_cast<rt::MovieClip>(rewards->optInOverlay());
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_FALSE(visible("rewardText"));
    EXPECT_FALSE(visible("btn_claimReward"));
    EXPECT_FALSE(visible("btn_cancel"));
    EXPECT_TRUE(visible("achievementText"));
    EXPECT_TRUE(takeMessages().empty());

    // Shown again from another frame: back on the question; a second show adds nothing.
    clip->gotoAndStop(2);
    // Taken off behind the manager's back, so the next request has to add it again and rewind it
    // from frame 2.
    stage->removeChild(clip.get());
    rewards->requestRewardedVideo();
    rewards->requestRewardedVideo();
    EXPECT_EQ(clip->currentFrame(), 1);
    // One line from the first showing and one from the showing after the removal. The last request
    // finds the overlay on the stage and does not block input again.
    EXPECT_EQ(std::count(debug.begin(), debug.end(), "RewardAdManager - blocking input: the game does not use the GPU framework"), 2);
}

TEST_F(RewardAdManagerTest, ClaimStartsTheVideoAndSuccessShowsTheConfirmationForTenSeconds) {
    makeRewards();
    auto adcolony = addReward("adcolony");
    ask("achievement");
    rewards->requestRewardedVideo();
    takeTracked();
    calls.clear();

    click(rewards->optInOverlay(), "btn_claimReward");
    EXPECT_EQ(takeTracked(), (Lines{"rewardStats-userOptIn-adcolony", "ShowRewardedVideoCalled-adcolony"}));
    EXPECT_EQ(calls, Lines{"show adcolony"});
    // The choice is gone as soon as the video starts, although the opt-in stays up.
    EXPECT_EQ(rewards->rewardedVideoProvider(), nullptr);
    EXPECT_TRUE(onStage(rewards->optInOverlay()));  // until the outcome

    // A second claim has nothing to start but still names the adapter it was shown for.
    click(rewards->optInOverlay(), "btn_claimReward");
    // The name comes from the adapter the opt-in was shown for, which is remembered apart from the
    // choice.
    EXPECT_EQ(takeTracked(), Lines{"rewardStats-userOptIn-adcolony"});
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(count("RewardAdManager: claim with no rewarded video chosen; nothing started"), 1u);

    rewards->videoSuccess();
    EXPECT_FALSE(onStage(rewards->optInOverlay()));
    EXPECT_EQ(takeMessages(), Lines{"rewardVideoComplete"});
    ASSERT_TRUE(onStage(rewards->rewardSuccessOverlay()));
    EXPECT_EQ(text(rewards->finalRewardText()), "Bonus Awarded!");

    // Reported again while it shows: the message again, no second overlay or timer.
    advance(4000);
    // This is 4000 ms after the first success, whose timer is still running.
    rewards->videoSuccess();
    EXPECT_EQ(takeMessages(), Lines{"rewardVideoComplete"});
    // 4000 + 5999 = 9999 ms, one short of the ten seconds counted from the first report.
    advance(5999);
    EXPECT_TRUE(onStage(rewards->rewardSuccessOverlay()));
    // At 10000 ms the overlay goes. Had the second report restarted the time, it would have stayed
    // until 14000.
    advance(1);
    EXPECT_FALSE(onStage(rewards->rewardSuccessOverlay()));
    // A second timer would still be pending now, so this shows that the repeated report started
    // none.
    EXPECT_EQ(runtime.loop.activeTimers(rt::kSystemOwner), 0u);
}

// Close timers are not tied to the overlay that started them: when one fires, it closes the
// outcome overlay showing at that moment. The times below count from the first success.
TEST_F(RewardAdManagerTest, AnEarlierTimerClosesALaterOverlay) {
    makeRewards();
    // No query or request came before; an outcome is shown and sent to the game all the same.
    rewards->videoSuccess();
    advance(1000);
    // At 1000 ms the button removes the overlay, but the timer due at 10000 keeps running.
    click(rewards->rewardSuccessOverlay(), "btn_closeConfirmation");
    EXPECT_FALSE(onStage(rewards->rewardSuccessOverlay()));
    advance(4000);
    rewards->videoFail();  // its own timer would close it at 15000
    ASSERT_TRUE(onStage(rewards->rewardFailureOverlay()));
    // 5000 + 4999 = 9999 ms, just before the success timer is due.
    advance(4999);
    EXPECT_TRUE(onStage(rewards->rewardFailureOverlay()));
    // At 10000 ms the success timer closes the failure overlay, five seconds after it appeared
    // rather than ten.
    advance(1);
    EXPECT_FALSE(onStage(rewards->rewardFailureOverlay()));
    // One message for each outcome; closing an overlay by button or by timer sends nothing.
    EXPECT_EQ(takeMessages(), (Lines{"rewardVideoComplete", "rewardVideoFail"}));
    // The later timer finds nothing to close.
    advance(5000);
    EXPECT_FALSE(onStage(rewards->rewardFailureOverlay()));
}

TEST_F(RewardAdManagerTest, CancelRemovesTheOptInAndKeepsTheChoice) {
    makeRewards();
    auto hyprmx = addReward("hyprmx");
    ask("help");
    rewards->requestRewardedVideo();
    takeTracked();
    // Cancelling clears the opt-in and answers the game, but starts nothing, and so the choice is
    // not used up.
    click(rewards->optInOverlay(), "btn_cancel");
    EXPECT_EQ(takeTracked(), Lines{"rewardStats-userCancel-hyprmx"});
    EXPECT_FALSE(onStage(rewards->optInOverlay()));
    EXPECT_EQ(takeMessages(), Lines{"rewardVideoFail"});
    EXPECT_FALSE(onStage(rewards->rewardFailureOverlay()));  // cancelling is no failed video
    EXPECT_EQ(rewards->rewardedVideoProvider(), hyprmx);
    // A request without a new query shows it again for the same adapter.
    rewards->requestRewardedVideo();
    EXPECT_TRUE(onStage(rewards->optInOverlay()));
    // The type "help" is remembered from the query along with the adapter.
    EXPECT_EQ(takeTracked(), (Lines{"requestRewardedVideo-help", "rewardStats-showOptIn-hyprmx",
                                    "rewardStats-showOptIn-help-hyprmx"}));
}

TEST_F(RewardAdManagerTest, ClaimAndCancelAfterTheVideoStartedNameTheAdapterShownFor) {
    makeRewards();
    addReward("supersonic");
    ask("standard");
    rewards->requestRewardedVideo();
    // The claim clears the choice, so the cancel below has only the remembered adapter to name.
    click(rewards->optInOverlay(), "btn_claimReward");
    takeTracked();
    // The video ran without a report; the player cancels the opt-in still showing.
    click(rewards->optInOverlay(), "btn_cancel");
    EXPECT_EQ(takeTracked(), Lines{"rewardStats-userCancel-supersonic"});
    EXPECT_FALSE(onStage(rewards->optInOverlay()));
    EXPECT_EQ(takeMessages(), Lines{"rewardVideoFail"});
    // The claim leaves input blocked because the opt-in is still up; the cancel that removes it
    // releases input, and does so once.
    EXPECT_EQ(count("RewardAdManager - unblocking input: the game does not use the GPU framework"), 1u);
}

// The game's yes or no to its own opt-in, with and without a chosen adapter. An adapter's name in
// the statistics turns into "none" when there is no choice, while the type of the last query
// stays.
TEST_F(RewardAdManagerTest, TheGamesOwnOptInAnswer) {
    makeRewards();
    auto adcolony = addReward("adcolony");
    struct Case {
        bool query;
        bool optIn;
        Lines tracked;
        Lines messages;
        bool started;
    };
    const Case cases[] = {
        {true, true, {"rewardStats-customOptIn-adcolony", "rewardStats-customOptIn-help-adcolony", "ShowRewardedVideoCalled-adcolony"}, {}, true},
        {true, false, {"rewardStats-customOptOut-adcolony", "rewardStats-customOptOut-help-adcolony"}, {}, false},
        // With no choice (video started, or no query): the game is answered on a yes.
        {false, true, {"rewardStats-customOptIn-none", "rewardStats-customOptIn-help-none"}, {"rewardVideoFail"}, false},
        {false, false, {"rewardStats-customOptOut-none", "rewardStats-customOptOut-help-none"}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.query) + std::to_string(c.optIn));
        if (c.query) ask("help");
        else {
            ask("help");
            // Leaves the state that follows a started video: no choice, but "help" still
            // remembered as the type.
            rewards->customOptIn(true);  // starts the video and clears the choice
        }
        // The setup writes tracking lines and starts a video of its own; these are dropped so that
        // only the answer under test is compared.
        takeTracked();
        takeMessages();
        calls.clear();
        rewards->customOptIn(c.optIn);
        EXPECT_EQ(takeTracked(), c.tracked);
        EXPECT_EQ(takeMessages(), c.messages);
        // The whole call list is compared, so a started row must show exactly one video and ask
        // nothing else of the adapter.
        EXPECT_EQ(calls == Lines{"show adcolony"}, c.started);
    }
    EXPECT_FALSE(onStage(rewards->optInOverlay()));
}

// Once the game has supplied its opt-in, it is also in charge of showing the outcome: the wrapper
// sends the message but puts up no overlay, touches no input and starts no timer.
TEST_F(RewardAdManagerTest, WithTheGamesOwnOptInOutcomesAreMessagesOnly) {
    makeRewards();
    addReward("adcolony");
    rewards->supplyRewardUI(rt::Value::function("showOptIn", [](const rt::ValueList&) { return rt::Value(); }));
    ask();
    rewards->requestRewardedVideo();
    rewards->customOptIn(true);
    debug.clear();
    rewards->videoSuccess();
    rewards->videoFail();
    EXPECT_EQ(takeMessages(), (Lines{"rewardVideoComplete", "rewardVideoFail"}));
    EXPECT_FALSE(onStage(rewards->rewardSuccessOverlay()));
    EXPECT_FALSE(onStage(rewards->rewardFailureOverlay()));
    // The text is also part of "unblocking input", so this rules out both kinds of line.
    for (const auto& line : debug) EXPECT_EQ(line.find("blocking input"), std::string::npos) << line;
    EXPECT_EQ(runtime.loop.activeTimers(rt::kSystemOwner), 0u);
}

// The switch comes while the wrapper's opt-in is on the stage with input blocked. The outcome must
// still clear that opt-in and release input, even though outcomes from now on bring no overlay.
TEST_F(RewardAdManagerTest, TheGameSupplyingItsOptInWhileTheWrappersShowsGetsInputBack) {
    makeRewards();
    addReward("adcolony");
    ask();
    rewards->requestRewardedVideo();
    click(rewards->optInOverlay(), "btn_claimReward");
    rewards->supplyRewardUI(rt::Value::function("showOptIn", [](const rt::ValueList&) { return rt::Value(); }));
    // Drops the earlier lines so that the count at the end covers the outcome alone.
    debug.clear();
    rewards->videoSuccess();
    EXPECT_FALSE(onStage(rewards->optInOverlay()));
    EXPECT_FALSE(onStage(rewards->rewardSuccessOverlay()));
    // No success overlay follows whose closing could release input, so it is released together
    // with the removal of the opt-in.
    EXPECT_EQ(count("RewardAdManager - unblocking input: the game does not use the GPU framework"), 1u);
}

TEST_F(RewardAdManagerTest, FailureShowsItsOverlayUntilItsButton) {
    makeRewards();
    addReward("adcolony");
    ask();
    rewards->requestRewardedVideo();
    click(rewards->optInOverlay(), "btn_claimReward");
    rewards->videoFail();
    EXPECT_FALSE(onStage(rewards->optInOverlay()));
    EXPECT_EQ(takeMessages(), Lines{"rewardVideoFail"});
    ASSERT_TRUE(onStage(rewards->rewardFailureOverlay()));
    // No time has passed, so it is the button and not the timer that closes it.
    click(rewards->rewardFailureOverlay(), "btn_closeFailure");
    EXPECT_FALSE(onStage(rewards->rewardFailureOverlay()));
}

// An exception from the adapter stops at the manager and takes the course of a failed video: the
// message, the opt-in removed and the failure overlay shown.
TEST_F(RewardAdManagerTest, AVideoThatCannotStartAnswersTheGame) {
    makeRewards();
    auto adcolony = addReward("adcolony");
    adcolony->throwOnShow = true;
    ask();
    rewards->requestRewardedVideo();
    click(rewards->optInOverlay(), "btn_claimReward");
    EXPECT_EQ(takeMessages(), Lines{"rewardVideoFail"});
    EXPECT_FALSE(onStage(rewards->optInOverlay()));
    EXPECT_TRUE(onStage(rewards->rewardFailureOverlay()));
    // The line joins the adapter's name and the exception's own text.
    EXPECT_EQ(count("RewardAdManager: adcolony could not show a video: the native side refused"), 1u);
}

// Each row leaves out some overlay modules and then runs a request and both outcomes. The game
// must get its message every time, and input must not stay blocked behind an overlay that is not
// there.
TEST_F(RewardAdManagerTest, MissingModulesStillAnswerTheGameAndNeverLeaveInputBlocked) {
    struct Case {
        const char *optIn, *success, *failure;
        // One line for each module that fails to load.
        size_t errorLines;
    };
    const Case cases[] = {
        {"", "SuccessRoot", "FailureRoot", 1},
        {"OptInRoot", "", "FailureRoot", 1},
        {"OptInRoot", "SuccessRoot", "", 1},
        {"NotAContainer", "NotAContainer", "NotAContainer", 3},
        {"", "", "", 3},
    };
    // A Shape is a display object but cannot hold children, so a module with such a root counts as
    // failed.
    overlayRoots()["NotAContainer"] = [] { return std::make_shared<rt::Shape>(); };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.optIn) + "/" + c.success + "/" + c.failure);
        // The modules are loaded while the manager is made, so the package has to be in place
        // before that.
        packageOverlays("l", c.optIn, c.success, c.failure);
        debug.clear();
        makeRewards();
        EXPECT_EQ(count("Error loading overlay"), c.errorLines);
        auto adcolony = addReward("adcolony");
        ask();
        takeMessages();
        debug.clear();
        rewards->requestRewardedVideo();
        if (!rewards->optInOverlay()) {
            // Answered at once, nothing blocked, the choice kept.
            EXPECT_EQ(takeMessages(), Lines{"rewardVideoFail"});
            EXPECT_EQ(rewards->rewardedVideoProvider(), adcolony);
            for (const auto& line : debug) EXPECT_EQ(line.find("blocking input"), std::string::npos) << line;
            // The choice was kept, so the game's yes can start the video without the wrapper's
            // opt-in.
            rewards->customOptIn(true);  // starts it another way
        } else {
            click(rewards->optInOverlay(), "btn_claimReward");
        }
        // The second outcome comes without a new request; outcomes do not depend on a choice.
        for (bool success : {true, false}) {
            debug.clear();
            success ? rewards->videoSuccess() : rewards->videoFail();
            EXPECT_EQ(takeMessages(), Lines{success ? "rewardVideoComplete" : "rewardVideoFail"});
            const auto& overlay = success ? rewards->rewardSuccessOverlay() : rewards->rewardFailureOverlay();
            if (overlay) {
                EXPECT_TRUE(onStage(overlay));
                // The overlay holds input until its timer fires, so the full delay has to pass
                // before the next outcome.
                advance(RewardAdManager::kCloseDelayMs);
                EXPECT_FALSE(onStage(overlay));
            } else {
                // With no overlay to close later, input is released at once, and only once for
                // this outcome.
                EXPECT_EQ(count("RewardAdManager - unblocking input: the game does not use the GPU framework"), 1u);
            }
        }
        // The fixture and the wrapper each hold the manager; both references are dropped before
        // the next row makes its own.
        rewards.reset();
        qvgamewrapper::QVGameWrapper::rewardAdManager.reset();
    }
}

// The order decides which module wins when two contain a child of the same name: the one parsed
// later replaces the one found before.
TEST_F(RewardAdManagerTest, ModulesLoadInTheOrderFailureSuccessOptIn) {
    Lines made;
    for (const char* name : {"OptInRoot", "SuccessRoot", "FailureRoot"}) {
        // The original builder is copied first because its entry is then replaced by one that
        // notes the name and calls the copy.
        auto build = overlayRoots()[name];
        overlayRoots()[name] = [&made, build, name] {
            made.push_back(name);
            return build();
        };
    }
    makeRewards();
    EXPECT_EQ(made, (Lines{"FailureRoot", "SuccessRoot", "OptInRoot"}));
}

// The search looks among the children of the root, then among those of its first child, and so on
// down. A child below any later sibling is out of reach. A name alone is not enough either: the
// object must be of the expected kind.
TEST_F(RewardAdManagerTest, ChildrenAreFoundAlongTheChainOfFirstChildren) {
    overlayRoots()["Nested"] = [] {
        auto root = std::make_shared<rt::Sprite>();
        auto first = std::make_shared<rt::Sprite>();
        auto firstOfFirst = std::make_shared<rt::Sprite>();
        // Two levels down, but along first children all the way, so it is found.
        firstOfFirst->addChild(textChild("finalRewardText"));
        first->addChild(firstOfFirst);
        first->addChild(clipChild("btn_closeConfirmation"));
        root->addChild(first);
        auto second = std::make_shared<rt::Sprite>();
        second->addChild(clipChild("btn_closeFailure"));  // under the second child: not found
        root->addChild(second);
        return root;
    };
    // The right names on the wrong kinds: a button object and a text field where clips are
    // expected, and a clip where a text field is expected.
    overlayRoots()["WrongKinds"] = [] {
        auto root = std::make_shared<rt::Sprite>();
        auto button = qvgamewrapper::ui::SimpleButton::create(
            std::make_shared<qvgamewrapper::ui::InlineCommand>("x", [](const rt::ValueList&) {}));
        button->setName("btn_closeConfirmation");
        root->addChild(button);
        root->addChild(textChild("btn_closeFailure"));
        root->addChild(clipChild("finalRewardText"));
        return root;
    };
    // Both outcome modules use the same root, so each contains a finalRewardText and the one
    // parsed last must win.
    packageOverlays("l", "OptInRoot", "Nested", "Nested");
    makeRewards();
    auto field = rewards->finalRewardText();
    ASSERT_TRUE(field);
    // Three steps up from the field: firstOfFirst, first, then the root.
    EXPECT_EQ(field->parent()->parent()->parent(), rewards->rewardSuccessOverlay().get());  // parsed last
    auto nested = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(rewards->rewardSuccessOverlay()->getChildAt(0));
    EXPECT_TRUE(nested->getChildByName("btn_closeConfirmation")->hasEventListener(rt::MouseEvent::CLICK));
    auto second = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(rewards->rewardSuccessOverlay()->getChildAt(1));
    EXPECT_FALSE(second->getChildByName("btn_closeFailure")->hasEventListener(rt::MouseEvent::CLICK));

    packageOverlays("l", "OptInRoot", "WrongKinds", "WrongKinds");
    rewards.reset();
    makeRewards();
    auto root = rewards->rewardSuccessOverlay();
    // The clip of that name is not taken as the text field, so the manager has none.
    EXPECT_FALSE(rewards->finalRewardText());
    EXPECT_FALSE(root->getChildByName("btn_closeFailure")->hasEventListener(rt::MouseEvent::CLICK));
    // The plain button keeps only its own click.
    rewards->videoSuccess();
    // The button's own command is empty and the manager added no listener of its own, so the
    // overlay stays.
    click(root, "btn_closeConfirmation");
    EXPECT_TRUE(onStage(root));
}

// With "noScaleForced" the overlays are stretched to the stage, width and height separately; with
// any other setting here, or none, they keep scale 1 whatever the window size.
TEST_F(RewardAdManagerTest, ScalingFollowsTheStageOnlyWhenForced) {
    struct Case {
        const char* stg;
        int width, height;
        const char* orientation;
        double scaleX, scaleY;
    };
    // Landscape is measured against 1024 by 600: 1280 / 1024 = 1.25 and 720 / 600 = 1.2. Portrait
    // swaps the base to 600 by 1024, so 720 / 600 = 1.2 and 1280 / 1024 = 1.25.
    const Case cases[] = {
        {"noScaleForced", 1280, 720, "landscape", 1.25, 1.2},
        {"noScaleForced", 720, 1280, "portrait", 1.2, 1.25},
        {"noScaleForced", 512, 300, "landscape", 0.5, 0.5},
        {"noScale", 1280, 720, "landscape", 1, 1},
        {nullptr, 720, 1280, "portrait", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stg ? c.stg : "(none)") + " " + c.orientation);
        if (c.stg)
            use({{"stg", c.stg}});
        else
            use({});
        QVGameWrapper::ORIENTATION = c.orientation;
        packageOverlays(c.orientation[0] == 'l' ? "l" : "p");
        // Set before the manager is made, as the overlays are first scaled while loading.
        stage->setWindowSize(c.width, c.height);
        makeRewards();
        for (const auto& overlay : {rewards->optInOverlay(), rewards->rewardSuccessOverlay(), rewards->rewardFailureOverlay()}) {
            ASSERT_TRUE(overlay);
            EXPECT_DOUBLE_EQ(overlay->scaleX(), c.scaleX);
            EXPECT_DOUBLE_EQ(overlay->scaleY(), c.scaleY);
        }
        // Scaled again when shown, to the stage as it is then.
        stage->setWindowSize(c.width * 2, c.height * 2);
        rewards->videoSuccess();
        // Twice the window gives twice the factor: the first row goes from 1280 / 1024 = 1.25 to
        // 2560 / 1024 = 2.5. Without the forced setting it remains 1.
        EXPECT_DOUBLE_EQ(rewards->rewardSuccessOverlay()->scaleX(), c.stg && std::string(c.stg) == "noScaleForced" ? 2 * c.scaleX : 1);
        rewards.reset();
        stage->setWindowSize(1024, 600);
    }
}

TEST_F(RewardAdManagerTest, PortraitLoadsThePortraitModules) {
    QVGameWrapper::ORIENTATION = "portrait";
    // The portrait modules are broken and the landscape ones work, so three errors show that the
    // manager does not fall back to the other orientation.
    packageOverlays("p", "", "", "");
    packageOverlays("l");
    makeRewards();
    EXPECT_EQ(count("Error loading overlay"), 3u);
    packageOverlays("p");
    rewards.reset();
    makeRewards();
    EXPECT_TRUE(rewards->optInOverlay() && rewards->rewardSuccessOverlay() && rewards->rewardFailureOverlay());
}

// A game drawn by the GPU framework: its current root's "touchable" flag follows the overlays.
TEST_F(RewardAdManagerTest, OverlaysMakeAGpuFrameworkGameUntouchable) {
    // Sets up the framework objects the manager looks for; the tests without it get the "does not
    // use the GPU framework" lines instead.
    qvgamewrapper::testing::GpuFrameworkGame game;
    auto& wrapperRoot = game.wrapperRoot;
    auto& framework = game.framework;
    auto touchable = [&] { return game.touchable(); };

    makeRewards();
    addReward("adcolony");
    ask();
    rewards->requestRewardedVideo();
    EXPECT_FALSE(touchable());
    click(rewards->optInOverlay(), "btn_claimReward");
    // The opt-in is still up after the claim, so the game stays untouchable while the video runs.
    EXPECT_FALSE(touchable());
    rewards->videoSuccess();
    // The block passes from the opt-in to the success overlay without the game becoming touchable
    // in between.
    EXPECT_FALSE(touchable());
    advance(RewardAdManager::kCloseDelayMs);
    EXPECT_TRUE(touchable());

    // The claim used up the choice, so a second round needs a new query.
    ask();
    rewards->requestRewardedVideo();
    EXPECT_FALSE(touchable());
    click(rewards->optInOverlay(), "btn_cancel");
    EXPECT_TRUE(touchable());

    // A framework object without a current root is left alone.
    framework->set("current", rt::Value());
    // The failure overlay tries to block input as it appears; with no root to flag, a debug line
    // is all that comes of it.
    rewards->videoFail();
    EXPECT_EQ(count("RewardAdManager - blocking input: the GPU framework has no current root"), 1u);
    wrapperRoot.reset();
}

// The manager asks the service for an order as it is made and writes the answer to the debug log,
// but the priority list it walks stays as built in.
TEST_F(RewardAdManagerTest, TheOrderRequestIsSentOnceAndOnlyLogged) {
    // Prepared before the manager is made, since making it sends the request.
    server.reply(R"(["hyprmx","mediabrix"])");
    makeRewards();
    const Lines expectedList{"mediabrix", "hyprmx", "supersonic", "inmobi", "adcolony", "testRewardVideoAd"};
    EXPECT_EQ(server.targets(), Lines{"/api/getRewardedAdOrder"});
    EXPECT_EQ(count("Rewarded Ad flow request:" + server.base() + "/api/getRewardedAdOrder"), 1u);
    EXPECT_EQ(count("Rewarded Ad flow order:hyprmx,mediabrix"), 1u);
    // The reply puts hyprmx first, yet mediabrix still leads the list.
    EXPECT_EQ(rewards->rewardedAdPriorityList, expectedList);

    struct Case {
        const char* body;
        int status;
        const char* line;
    };
    // A reply that is not JSON is logged as the built-in order of five names and also reported on
    // the error output. A 500 status gives only the receiving error.
    const Case cases[] = {
        {"not json", 200, "Rewarded Ad flow order:mediabrix,hyprmx,supersonic,inmobi,adcolony"},
        {"{}", 500, "RewardAdManager: error receiving json data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        server.reply(c.body, c.status);
        rewards.reset();
        debug.clear();
        rt::TraceCapture trace;
        makeRewards();
        EXPECT_EQ(count(c.line), 1u);
        // Compares two truths: the JSON complaint must appear for the "not json" row and must be
        // absent for the other.
        EXPECT_EQ(trace.errorText().find("is not JSON") != std::string::npos, std::string(c.body) == "not json");
    }
    // No address: nothing sent, a failure on a later frame.
    address("");
    size_t sent = server.targets().size();
    rewards.reset();
    debug.clear();
    // Made directly so that the test runs the frame itself and can see that the failure is not
    // reported from within the constructor.
    rewards = std::make_shared<RewardAdManager>([this] { return stage.get(); });
    EXPECT_EQ(count("RewardAdManager: error receiving json data"), 0u);
    runtime.loop.runFrame();
    EXPECT_EQ(count("RewardAdManager: error receiving json data"), 1u);
    EXPECT_EQ(server.targets().size(), sent);
}

// An order reply past its budget of 64 KiB is not read and says so on the error output; JSON
// that is no list is an empty order, as a reply the service sends in place of one.
TEST_F(RewardAdManagerTest, AnOrderReplyPastItsBudgetWritesAnErrorLine) {
    struct Case {
        std::string body;
        const char* error;  // "": no error line
        const char* line;
    };
    // A valid list of two names padded with spaces to one byte past 65536.
    std::string large = R"(["hyprmx","mediabrix"])";
    // The list takes 22 characters, so 65515 spaces follow. Trailing spaces are valid JSON, which
    // leaves the size as the only reason to turn the reply down.
    large += std::string(65537 - large.size(), ' ');
    // The second row is valid JSON but an object, so the logged order is empty after the colon and
    // no error is written.
    const Case cases[] = {
        {large, "the rewarded ad order from the game-data service is larger than 65536 bytes; it is not read",
         "RewardAdManager: error receiving json data"},
        {R"({"order":["hyprmx"]})", "", "Rewarded Ad flow order:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        server.reply(c.body);
        rewards.reset();
        debug.clear();
        rt::TraceCapture trace;
        makeRewards();
        if (*c.error)
            EXPECT_NE(trace.errorText().find(c.error), std::string::npos) << trace.errorText();
        else
            EXPECT_EQ(trace.errorText(), "");
        EXPECT_EQ(count(c.line), 1u);
        // The names in the oversized reply must not reach the log even though they stand at its
        // very start.
        EXPECT_EQ(count("Rewarded Ad flow order:hyprmx,mediabrix"), 0u);
    }
}

TEST_F(RewardAdManagerTest, PauseAndResumeReachEveryAdapterInRegistrationOrder) {
    makeRewards();
    addReward("adcolony");
    addReward("hyprmx");
    debug.clear();
    rewards->pause();
    rewards->resume();
    // adcolony comes first because it was registered first, although hyprmx ranks above it in the
    // priority list.
    EXPECT_EQ(calls, (Lines{"pause adcolony", "pause hyprmx", "resume adcolony", "resume hyprmx"}));
    EXPECT_EQ(debug, (Lines{"RewardAdManager - pause", "RewardAdManager - resume"}));
}

// An adapter is registered, so there would be something to ask or start; the calls still leave no
// tracking line, no message to the game and no call to the adapter.
TEST_F(RewardAdManagerTest, FilteredOperationsDoNothing) {
    makeRewards();
    addReward("adcolony");
    takeTracked();
    EXPECT_FALSE(rewards->isRewardedVideoAvailableFiltered("help", std::string("f")));
    rewards->requestRewardedVideoFiltered("help", std::nullopt);
    rewards->customOptInFiltered(true, std::nullopt);
    rewards->listenForCurrencyEvent(rt::Value());
    rewards->showCurrencyOffer();
    EXPECT_TRUE(takeTracked().empty());
    EXPECT_TRUE(takeMessages().empty());
    EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace adservices::testing
