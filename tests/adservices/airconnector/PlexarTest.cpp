/*
 * Checks both directions of the Plexar connector against a fake extension: C++ calls going out,
 * and status reports coming back as events. A test installs the fake with connector() before it
 * asks for the singleton, because creating the first instance opens the extension context and
 * calls initialize. The fake then answers, fails or records each call, and callsMade() gives the
 * record since the last forget(). Reports raised on the fake wait until frames() runs and then go
 * to the target held by the connector at that moment, so the order of raiseStatus,
 * setEventDispatcher and frames decides what is heard.
 */
#include <functional>
#include <stdexcept>

#include "adservices/airconnector/Plexar.h"
#include "adservices/airconnector/PlexarEvent.h"
#include "runtime/core/Trace.h"
#include "runtime/extensions/ExtensionContext.h"
#include "tests/adservices/airconnector/PlexarFixture.h"

namespace adservices::airconnector::testing {
namespace {

using PlexarTest = PlexarFixture;

// Pairs one connector call with the exact text the fake records for it. Text arguments are quoted,
// flags and numbers are bare, an absent optional is null and no space follows a comma, as in
// showSuccessAd("success",null).
struct OperationRow {
    std::function<void(Plexar&)> invoke;
    const char* call;  // the extension call it must make
};

// Return values are ignored here; a later test covers them. A new connector operation needs a row
// of its own, since nothing links this table to the class.
TEST_F(PlexarTest, EachOperationIsOneCallOfItsNameWithItsArgumentsInOrder) {
    connector();
    Plexar& p = *Plexar::getInstance();
    // Optional arguments appear both with a value and without one, so that null is seen to keep
    // its place in the list. The smallest int is written as -2147483647 - 1 because 2147483648
    // does not fit an int, and negating that literal would give a wider type.
    const OperationRow rows[] = {
        {[](Plexar& c) { c.showInterstitialAd(); }, "showInterstitialAd()"},
        {[](Plexar& c) { c.loadSuccessAd("ach", "rew", true); }, R"(loadSuccessAd("ach","rew",true))"},
        {[](Plexar& c) { c.showSuccessAd("success", std::nullopt); }, R"(showSuccessAd("success",null))"},
        {[](Plexar& c) { c.loadHelperAd("cap", "ent", "rew", "btn", false); },
         R"(loadHelperAd("cap","ent","rew","btn",false))"},
        {[](Plexar& c) { c.showHelperAd("helper", "f"); }, R"(showHelperAd("helper","f"))"},
        {[](Plexar& c) { c.loadNeutralAd("cap", "body", true); }, R"(loadNeutralAd("cap","body",true))"},
        {[](Plexar& c) { c.showNeutralAd("neutral", "secondNeutral"); }, R"(showNeutralAd("neutral","secondNeutral"))"},
        {[](Plexar& c) { c.filterSuccessAds(std::nullopt, "kw"); }, R"(filterSuccessAds(null,"kw"))"},
        {[](Plexar& c) { c.filterHelperAds("h", "kw"); }, R"(filterHelperAds("h","kw"))"},
        {[](Plexar& c) { c.filterNeutralAds("firstNeutral", "kw"); }, R"(filterNeutralAds("firstNeutral","kw"))"},
        {[](Plexar& c) { c.getSuccessAdNetworkName(std::nullopt); }, "getSuccessAdNetworkName(null)"},
        {[](Plexar& c) { c.getSuccessAdNetworkType("f"); }, R"(getSuccessAdNetworkType("f"))"},
        {[](Plexar& c) { c.getSuccessAdNetworkTags("f"); }, R"(getSuccessAdNetworkTags("f"))"},
        {[](Plexar& c) { c.doesSuccessAdProvideGUI(std::nullopt); }, "doesSuccessAdProvideGUI(null)"},
        {[](Plexar& c) { c.getHelperAdNetworkName("f"); }, R"(getHelperAdNetworkName("f"))"},
        {[](Plexar& c) { c.getHelperAdNetworkType(std::nullopt); }, "getHelperAdNetworkType(null)"},
        {[](Plexar& c) { c.getHelperAdNetworkTags("f"); }, R"(getHelperAdNetworkTags("f"))"},
        {[](Plexar& c) { c.doesHelperAdProvideGUI("f"); }, R"(doesHelperAdProvideGUI("f"))"},
        {[](Plexar& c) { c.getNeutralAdNetworkName("firstNeutral"); }, R"(getNeutralAdNetworkName("firstNeutral"))"},
        {[](Plexar& c) { c.getNeutralAdNetworkType("f"); }, R"(getNeutralAdNetworkType("f"))"},
        {[](Plexar& c) { c.getNeutralAdNetworkTags(std::nullopt); }, "getNeutralAdNetworkTags(null)"},
        {[](Plexar& c) { c.doesNeutralAdProvideGUI("secondNeutral"); }, R"(doesNeutralAdProvideGUI("secondNeutral"))"},
        {[](Plexar& c) { c.reportAchievement("offer_wall"); }, R"(reportAchievement("offer_wall"))"},
        {[](Plexar& c) { c.showMoreGames(); }, "showMoreGames()"},
        {[](Plexar& c) { c.showNewsletter(); }, "showNewsletter()"},
        {[](Plexar& c) { c.showActuallyFreeGames(); }, "showActuallyFreeGames()"},
        {[](Plexar& c) { c.suspendAdsForHours(3); }, "suspendAdsForHours(3)"},
        {[](Plexar& c) { c.suspendAdsForHours(-2147483647 - 1); }, "suspendAdsForHours(-2147483648)"},
        {[](Plexar& c) { c.enableLocalNotification("come back"); }, R"(enableLocalNotification("come back"))"},
        {[](Plexar& c) { c.disableLocalNotification(); }, "disableLocalNotification()"},
        {[](Plexar& c) { c.arePushNotificationsAvailable(); }, "arePushNotificationsAvailable()"},
        {[](Plexar& c) { c.setPushNotificationsChannel("news"); }, R"(setPushNotificationsChannel("news"))"},
        {[](Plexar& c) { c.enablePushNotifications(); }, "enablePushNotifications()"},
        {[](Plexar& c) { c.disablePushNotifications(); }, "disablePushNotifications()"},
        {[](Plexar& c) { c.enterGameScreen("playing", true); }, R"(enterGameScreen("playing",true))"},
        {[](Plexar& c) { c.leaveGameScreen(); }, "leaveGameScreen()"},
        {[](Plexar& c) { c.setSuccessAdsAutoMode("T", std::nullopt, false); },
         R"(setSuccessAdsAutoMode("T",null,false))"},
        {[](Plexar& c) { c.setHelperAdsAutoMode(std::nullopt, "Reward:", "X", "OK", true); },
         R"(setHelperAdsAutoMode(null,"Reward:","X","OK",true))"},
        {[](Plexar& c) { c.setNeutralAdsAutoMode("cap", "body", true); }, R"(setNeutralAdsAutoMode("cap","body",true))"},
        {[](Plexar& c) { c.rewardedAdSetupComplete(); }, "rewardedAdSetupComplete()"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.call);
        // Drops initialize() before the first row and the previous row's call before the others;
        // without it the one-line comparison below would fail.
        forget();
        row.invoke(p);
        // Comparing the whole list also catches an extra call, not just a wrong or missing one.
        EXPECT_EQ(callsMade(), Lines{row.call});
    }
}

// Covers the conversion from the extension's loosely typed value to optional text or bool,
// including a null answer and a call for which no answer was set.
TEST_F(PlexarTest, TextAndFlagResultsReadTheCallsValueAndNoValueAsNoneOrFalse) {
    auto fake = connector();
    Plexar& p = *Plexar::getInstance();
    fake->answer("getSuccessAdNetworkName", rt::Value("vidnet"));
    // A number is accepted where text is expected and comes back as its digits, "7".
    fake->answer("getHelperAdNetworkType", rt::Value(7));
    fake->answer("getNeutralAdNetworkTags", rt::Value::null());
    fake->answer("doesSuccessAdProvideGUI", rt::Value(true));
    fake->answer("doesNeutralAdProvideGUI", rt::Value::null());
    // The flag is given as the text "true", not as a bool, and must still read as true.
    fake->answer("arePushNotificationsAvailable", rt::Value("true"));
    EXPECT_EQ(p.getSuccessAdNetworkName(std::nullopt), std::optional<std::string>("vidnet"));
    EXPECT_EQ(p.getHelperAdNetworkType(std::nullopt), std::optional<std::string>("7"));
    EXPECT_EQ(p.getNeutralAdNetworkTags(std::nullopt), std::nullopt);
    EXPECT_EQ(p.getHelperAdNetworkName(std::nullopt), std::nullopt);  // no answer at all
    EXPECT_TRUE(p.doesSuccessAdProvideGUI(std::nullopt));
    EXPECT_FALSE(p.doesNeutralAdProvideGUI(std::nullopt));
    // No answer was set for this call, so the flag falls back to false just as it does for an
    // explicit null.
    EXPECT_FALSE(p.doesHelperAdProvideGUI(std::nullopt));
    EXPECT_TRUE(p.arePushNotificationsAvailable());
}

// Creation is counted in two ways, by the initialize call and by the contexts opened, so a second
// set-up would show even if the same pointer came back.
TEST_F(PlexarTest, TheFirstInstanceInitializesOnceAndAnyOtherConstructionIsRefused) {
    auto fake = connector();
    std::shared_ptr<Plexar> first = Plexar::getInstance();
    EXPECT_EQ(Plexar::getInstance(), first);
    EXPECT_EQ(callsMade(), Lines{"initialize()"});
    EXPECT_EQ(fake->contextsOpened(), 1);
    try {
        // The constructor is reachable through make_shared, so the refusal has to come at run time
        // as an exception. FAIL() returns from the test instead of throwing, so the handler below
        // does not swallow it.
        auto second = std::make_shared<Plexar>();
        FAIL() << "a second connector was made";
    } catch (const std::exception& e) {
        // The text is compared in full, so rewording the message in the connector means changing
        // it here too.
        EXPECT_STREQ(e.what(), "This is a singleton, use getInstance(), do not call the constructor directly.");
    }
    // The refused construction must neither replace the existing instance nor open another
    // context.
    EXPECT_EQ(Plexar::getInstance(), first);
    EXPECT_EQ(fake->contextsOpened(), 1);
}

// Goes through two different failures, no extension at all and a failing initialize, and then a
// success. The singleton must be stored only once set-up has worked, or the later calls would hand
// out a broken connector.
TEST_F(PlexarTest, AFailedFirstInstanceLeavesNoneAndTheNextCallTriesAgain) {
    // No extension installed.
    EXPECT_THROW(Plexar::getInstance(), std::exception);
    // The extension is there but its initialize fails.
    auto fake = connector();
    fake->fail("initialize", "no network configured");
    try {
        Plexar::getInstance();
        FAIL() << "the connector was made";
    } catch (const std::exception& e) {
        // Looks only for the native reason inside the message, so the words around it may change.
        EXPECT_NE(std::string(e.what()).find("no network configured"), std::string::npos) << e.what();
    }
    // Replaces the failure set above, so the next getInstance() can complete.
    fake->answer("initialize", rt::Value());
    std::shared_ptr<Plexar> made = Plexar::getInstance();
    ASSERT_TRUE(made);
    // One call is the failed attempt and one the successful retry. The very first attempt is not
    // counted, because the fake did not exist yet.
    EXPECT_EQ(fake->callsOf("initialize").size(), 2u);
    // A status report reaches only the connector that exists: the failed one left no listener.
    auto target = std::make_shared<rt::EventDispatcher>();
    int heard = 0;
    target->addEventListener("onInterstitialAdDismissed", [&](rt::Event&) { ++heard; });
    made->setEventDispatcher(target);
    fake->raiseStatus("onInterstitialAdDismissed", "");
    frames();
    EXPECT_EQ(heard, 1);
}

// What one target heard: "type|param|bubbles|cancelable".
struct Heard {
    std::shared_ptr<rt::EventDispatcher> target = std::make_shared<rt::EventDispatcher>();
    Lines events;
    // The listener captures this, so a Heard must stay at its address, neither copied nor moved,
    // for as long as its target can still dispatch.
    void listen(const std::string& type) {
        target->addEventListener(type, [this](rt::Event& event) {
            auto* e = event.as<PlexarEvent>();
            // ASSERT_NE leaves only this lambda, which returns nothing; the test goes on, and the
            // event is missing from the list.
            ASSERT_NE(e, nullptr);
            // A report "secondNeutral" on a type that neither bubbles nor can be cancelled becomes
            // "onNeutralRewardedAdReady|secondNeutral|--".
            events.push_back(e->type() + "|" + e->param + "|" + (e->bubbles() ? "b" : "-") + (e->cancelable() ? "c" : "-"));
        });
    }
};

TEST_F(PlexarTest, StatusReportsBecomeEventsOnTheNewestTargetOnly) {
    auto fake = connector();
    std::shared_ptr<Plexar> p = Plexar::getInstance();
    Heard first, second;
    // Both targets listen for the same types, so an event sent to the wrong one is recorded
    // instead of passing unnoticed.
    for (Heard* h : {&first, &second})
        for (const char* type : {PlexarEvent::PLEXAR_NEUTRAL_REWARDED_AD_READY, PlexarEvent::PLEXAR_SHOWMOREGAMES_DISMISSED,
                                 "onSomethingNobodyNamed"})
            h->listen(type);

    fake->raiseStatus("onNeutralRewardedAdReady", "firstNeutral");  // no target yet: lost
    // Delivers the report while there is no target. Without this frame it would still be waiting
    // when the first target is set and would be heard there.
    frames();
    p->setEventDispatcher(first.target);
    fake->raiseStatus("onNeutralRewardedAdReady", "secondNeutral");
    fake->raiseStatus("onShowMoreGamesDismissed", "");
    // A code without a constant in PlexarEvent is passed on unchanged as the event type.
    fake->raiseStatus("onSomethingNobodyNamed", "x");
    frames();
    EXPECT_EQ(first.events, (Lines{"onNeutralRewardedAdReady|secondNeutral|--", "onShowMoreGamesDismissed||--",
                                   "onSomethingNobodyNamed|x|--"}));

    // Setting a target replaces the earlier one: the first list stays at its three events while
    // the second gets the new one.
    p->setEventDispatcher(second.target);
    fake->raiseStatus("onNeutralRewardedAdReady", "");
    frames();
    EXPECT_EQ(first.events.size(), 3u);
    EXPECT_EQ(second.events, Lines{"onNeutralRewardedAdReady||--"});
}

TEST_F(PlexarTest, AReportRaisedDuringACallArrivesAfterTheCallersHandlerReturned) {
    auto fake = connector();
    std::shared_ptr<Plexar> p = Plexar::getInstance();
    // The handler runs inside the extension call, so the report is raised before
    // rewardedAdSetupComplete() has returned.
    fake->answer("rewardedAdSetupComplete", [&](const rt::ValueList&) {
        fake->raiseStatus("onSuccessRewardedAdReady", "");
        return rt::Value();
    });
    Heard heard;
    heard.listen(PlexarEvent::PLEXAR_SUCCESS_REWARDED_AD_READY);
    // The set-up's last call, then the target: the report still finds it.
    p->rewardedAdSetupComplete();
    p->setEventDispatcher(heard.target);
    // Setting the target does not deliver waiting reports by itself; only the next frame does.
    // Code that attaches its target right after the set-up depends on this delay.
    EXPECT_TRUE(heard.events.empty());
    frames();
    EXPECT_EQ(heard.events, Lines{"onSuccessRewardedAdReady||--"});
}

TEST_F(PlexarTest, WithoutAContextOperationsAnswerNothingNoneAndFalse) {
    auto fake = connector();
    // Real answers are set up so that the none and false below can come only from the missing
    // context, not from a fake with nothing to say.
    fake->answer("getNeutralAdNetworkName", rt::Value("vidnet"));
    fake->answer("doesHelperAdProvideGUI", rt::Value(true));
    std::shared_ptr<Plexar> p = Plexar::getInstance();
    // The context is disposed after creation, since getInstance() itself needs one to initialize.
    p->extensionContext()->dispose();
    forget();
    EXPECT_EQ(p->getNeutralAdNetworkName("firstNeutral"), std::nullopt);
    EXPECT_FALSE(p->doesHelperAdProvideGUI(std::nullopt));
    p->showInterstitialAd();
    // The operations stop before the extension: nothing is even attempted.
    EXPECT_TRUE(callsMade().empty());
}

// A call the native side fails answers as a missing context does, writes one line on the
// error output and throws nothing at the caller.
TEST_F(PlexarTest, ACallTheNativeSideFailsAnswersNoneOrFalseAndWritesAnErrorLine) {
    auto fake = connector();
    std::shared_ptr<Plexar> p = Plexar::getInstance();
    // One call of each result kind: optional text, flag and no result.
    for (const char* call : {"getSuccessAdNetworkName", "doesHelperAdProvideGUI", "enterGameScreen"})
        fake->fail(call, "native side down");
    rt::TraceCapture trace;
    std::optional<std::string> name;
    // Starts as true so that the false checked later must have been assigned by the call.
    bool gui = true;
    EXPECT_NO_THROW(name = p->getSuccessAdNetworkName(std::nullopt));
    EXPECT_NO_THROW(gui = p->doesHelperAdProvideGUI(std::nullopt));
    EXPECT_NO_THROW(p->enterGameScreen("playing", true));
    EXPECT_EQ(name, std::nullopt);
    EXPECT_FALSE(gui);
    for (const char* call : {"getSuccessAdNetworkName", "doesHelperAdProvideGUI", "enterGameScreen"}) {
        SCOPED_TRACE(call);
        // The line must name the extension, the call and the native reason, so each of the three
        // failures can be told apart in the captured output.
        EXPECT_NE(trace.errorText().find(std::string("connector com.vnx.airconnector: the call ") + call +
                                         " failed: native side down"),
                  std::string::npos)
            << trace.errorText();
    }
}

}  // namespace
}  // namespace adservices::airconnector::testing
