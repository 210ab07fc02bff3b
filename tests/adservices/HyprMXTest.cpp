/*
 * Follows one HyprMX adapter from creation through offers to the outcome of a video, on a manual
 * clock and with a fake native extension. Status codes from the extension say whether a video is
 * on offer and start one of two timers, while the outcome of a shown video arrives by another
 * road, as the arguments of an application launch. Setup finishes only when the advertising id is
 * delivered, so nearly all tests go through begin(), which does that first. Each tick or outcome
 * leads to a new check, counted by checks().
 */
#include <ostream>

#include "adservices/HyprMX.h"
#include "runtime/system/NativeApplication.h"
#include "tests/adservices/AdvertisingIdFixture.h"

namespace adservices::testing {
namespace {

class HyprMXFixture : public AdvertisingIdFixture {
protected:
    HyprMXFixture() { rt::NativeApplication::setInstance(nullptr); }
    // The adapter is released while the application that passes launches to it is still in place.
    ~HyprMXFixture() override {
        adapter.reset();
        rt::NativeApplication::setInstance(nullptr);
    }

    // Settings and extension have to exist before create, which throws without the extension.
    // Delivering the id then completes setup, and setup makes one check itself, so checks() stands
    // at 1 when this returns. The tests count on from there.
    std::shared_ptr<rt::FakeExtension> begin() {
        use({{"hyp", "distributorId,D-1;propertyId,P-2"}});
        auto fake = vendor("com.vnx.HyprMX");
        adapter = AdNetworkBase::create<HyprMX>();
        advertisingId("abc");
        return fake;
    }
    void status(rt::FakeExtension& fake, const std::string& code) {
        fake.raiseStatus(code, "");
        frames();
    }
    // Moves the manual clock on and runs the frame that fires what fell due.
    void after(double ms) {
        runtime.clock.advance(ms);
        runtime.loop.runFrame();
    }
    size_t checks(const rt::FakeExtension& fake) const { return fake.callsOf("prepareFunctionKey").size(); }
    bool offered() { return adapter->isRewardedVideoAvailable("help", "replace", "replace", "replace"); }
    bool retryRunning() const { return adapter->retryTimer()->running(); }
    bool longRunning() const { return adapter->longRetryTimer()->running(); }
    static void invoke(rt::ValueList arguments) { rt::NativeApplication::instance()->invoke(std::move(arguments)); }

    std::shared_ptr<HyprMX> adapter;
};

TEST_F(HyprMXFixture, SetUpWaitsForTheIdThenInitialisesJoinsAndChecksOnce) {
    use({{"hyp", "distributorId,D-1;propertyId,P-2"}});
    auto fake = vendor("com.vnx.HyprMX");
    adapter = AdNetworkBase::create<HyprMX>();
    EXPECT_TRUE(fake->calls().empty());
    EXPECT_EQ(adapter->retryTimer(), nullptr);
    EXPECT_TRUE(wrote("Creating HyprMX Manager"));
    EXPECT_TRUE(wrote("HyprMX Manager - get the Ad Id"));
    EXPECT_TRUE(rewards->log.empty());

    // The order matters here: the id is overridden before the network is initialised, and the
    // first check comes last. The timers exist only from this point, and neither runs until the
    // extension has answered.
    advertisingId("abc");
    EXPECT_EQ(callsOf(*fake), (Lines{"overrideFunctionKey(abc)", "initFunctionKey(D-1,P-2)", "prepareFunctionKey()"}));
    EXPECT_EQ(rewards->log, (Lines{"join hyprmx"}));
    EXPECT_TRUE(wrote("HyprMX Configure complete.  Using d: D-1 p: P-2"));
    EXPECT_TRUE(wasTracked("startupCheck-hyprmx"));
    EXPECT_TRUE(trackedAndWritten("pollRewardReady-hyprmx"));
    EXPECT_TRUE(wrote("HyprMX Manager - init complete"));
    ASSERT_NE(adapter->retryTimer(), nullptr);
    EXPECT_EQ(adapter->retryTimer()->delay(), 120000);
    EXPECT_EQ(adapter->longRetryTimer()->delay(), 600000);
    EXPECT_FALSE(retryRunning());
    EXPECT_FALSE(longRunning());
    EXPECT_FALSE(offered());
    EXPECT_TRUE(wrote("HyprMX isRewardVideoAvailable: false"));
}

TEST_F(HyprMXFixture, AMissingExtensionFailsConstruction) {
    use({{"hyp", "distributorId,D-1;propertyId,P-2"}});
    EXPECT_THROW(AdNetworkBase::create<HyprMX>(), std::exception);
    // An id that arrives after the failed construction must find no listener that would still join
    // the reward manager.
    advertisingId("abc");
    EXPECT_TRUE(rewards->log.empty());
}

TEST_F(HyprMXFixture, AnOfferIsAskedForAgainAfterTheLongDelay) {
    auto fake = begin();
    status(*fake, "offersAvailable");
    EXPECT_TRUE(trackedAndWritten("onOffersAvailable-hyprmx"));
    EXPECT_TRUE(offered());
    EXPECT_TRUE(longRunning());
    EXPECT_FALSE(retryRunning());
    after(599999);
    EXPECT_EQ(checks(*fake), 1u);
    after(1);
    EXPECT_EQ(checks(*fake), 2u);
    EXPECT_TRUE(trackedAndWritten("recheckFromTimer-hyprmx"));
    EXPECT_FALSE(longRunning());
    EXPECT_FALSE(retryRunning());
    // Not ready until HyprMX answers the new check.
    EXPECT_FALSE(offered());
}

TEST_F(HyprMXFixture, NoOfferOrAnErrorIsAskedForAgainAfterTheShortDelay) {
    for (const char* code : {"noOffersAvailable", "error"}) {
        SCOPED_TRACE(code);
        auto fake = begin();
        status(*fake, "offersAvailable");
        after(1000);
        // Timed from the offer, the long timer is due at 600000 ms and this report, at 1000, makes
        // the short one due at 121000. The repeat at 61000 must not move that to 181000: at 120999
        // there is still one check, at 121000 there are two.
        status(*fake, code);
        EXPECT_FALSE(offered());
        EXPECT_TRUE(retryRunning());
        // A second report while it runs does not start it afresh.
        after(60000);
        status(*fake, code);
        after(59999);
        EXPECT_EQ(checks(*fake), 1u);
        after(1);
        // One tick stops both timers: the long one started by the offer ticks no more.
        EXPECT_EQ(checks(*fake), 2u);
        EXPECT_FALSE(retryRunning());
        EXPECT_FALSE(longRunning());
        // Carries the clock past the moment the long timer would have ticked, so an unchanged
        // count shows that it was stopped.
        after(600000);
        EXPECT_EQ(checks(*fake), 2u);
        EXPECT_TRUE(trackedAndWritten(std::string(code) == "error" ? "onError-hyprmx" : "onNoOffersAvailable-hyprmx"));
        // Makes room for the second code. Clearing the registry removes all extensions, so
        // ads.admob is registered again before the next begin().
        adapter.reset();
        rt::ExtensionRegistry::instance().clear();
        adMob = vendor("ads.admob");
    }
}

TEST_F(HyprMXFixture, OtherStatusCodesAreDropped) {
    auto fake = begin();
    // This name is an outcome when it comes with a launch, but as a status code it must do
    // nothing.
    status(*fake, "onOfferCompleted");
    status(*fake, "offerReady");
    EXPECT_FALSE(offered());
    EXPECT_FALSE(retryRunning());
    EXPECT_FALSE(longRunning());
    EXPECT_TRUE(outcomes().empty());
}

TEST_F(HyprMXFixture, PauseStopsOnlyTheRetryTimerAndResumeStartsItEvenWhileReady) {
    auto fake = begin();
    status(*fake, "noOffersAvailable");
    adapter->pause();
    EXPECT_FALSE(retryRunning());
    after(120000);
    EXPECT_EQ(checks(*fake), 1u);

    status(*fake, "offersAvailable");
    adapter->pause();
    EXPECT_TRUE(longRunning());
    // Resuming starts the short timer although an offer is ready and the long timer runs. Its tick
    // after 120000 ms makes the check and also stops the long timer, well before that one's 600000
    // ms are up.
    adapter->resume();
    EXPECT_TRUE(retryRunning());
    EXPECT_TRUE(offered());
    after(120000);
    EXPECT_EQ(checks(*fake), 2u);
    EXPECT_FALSE(longRunning());
}

// The timers are still null at this stage, so both calls have to cope without them.
TEST_F(HyprMXFixture, PauseAndResumeBeforeSetUpDoNothing) {
    use({{"hyp", "distributorId,D-1;propertyId,P-2"}});
    vendor("com.vnx.HyprMX");
    adapter = AdNetworkBase::create<HyprMX>();
    EXPECT_NO_THROW(adapter->pause());
    EXPECT_NO_THROW(adapter->resume());
}

TEST_F(HyprMXFixture, AShowWhileNotReadyWritesItsLinesThenFails) {
    auto fake = begin();
    adapter->showRewardedVideo();
    EXPECT_TRUE(wrote("HyprMX reward video not available"));
    EXPECT_TRUE(wasTracked("showAttemptFail-hyprmx"));
    EXPECT_EQ(outcomes(), (Lines{"fail"}));
    EXPECT_TRUE(fake->callsOf("showFunctionKey").empty());
    // No video went out, so a launch naming an outcome reports nothing.
    invoke({rt::Value("onOfferCompleted")});
    EXPECT_TRUE(outcomes().empty());
}

// A step of the invoke table: show a video first, or not, then a launch with these arguments.
struct InvokeStep {
    bool show;
    rt::ValueList arguments;
    const char* trackedEvent;  // "" for none
    const char* outcome;       // "" for none
};
struct InvokeCase {
    const char* label;
    std::vector<InvokeStep> steps;
};
// Lets the test framework print a case by its label instead of its raw bytes.
void PrintTo(const InvokeCase& c, std::ostream* os) { *os << c.label; }

class HyprMXInvoke : public HyprMXFixture, public ::testing::WithParamInterface<InvokeCase> {};

// The steps of a case share one adapter, so a video left pending by one launch is still pending
// for the next.
TEST_P(HyprMXInvoke, OutcomesCountOnlyForTheVideoShowingAndOnlyOnce) {
    auto fake = begin();
    status(*fake, "offersAvailable");
    outcomes();
    for (const auto& step : GetParam().steps) {
        if (step.show) {
            // A show needs a ready offer, and the outcome of an earlier step has already started a
            // new check that withdrew it.
            status(*fake, "offersAvailable");
            adapter->showRewardedVideo();
            EXPECT_TRUE(wasTracked("showingRewardVideo-hyprmx"));
        }
        // Taken after the show, so the difference counts only checks caused by the launch.
        const size_t checksBefore = checks(*fake);
        tracked->events.clear();
        invoke(step.arguments);
        Lines outcomeEvents;
        for (const auto& e : tracked->events)
            if (e.rfind("reward", 0) == 0) outcomeEvents.push_back(e);
        EXPECT_EQ(outcomeEvents, *step.trackedEvent ? Lines{step.trackedEvent} : Lines{});
        EXPECT_EQ(outcomes(), *step.outcome ? Lines{step.outcome} : Lines{});
        // Each outcome starts a new check at once; an ignored launch does not.
        EXPECT_EQ(checks(*fake), checksBefore + (*step.outcome ? 1 : 0));
    }
}

const rt::ValueList kCompleted{rt::Value("onOfferCompleted")};

// The pending case has three launches: no arguments, then an unknown one, neither of which uses up
// the video, then two outcomes at once, where the first decides and gives success. Elsewhere a
// second launch after an outcome must stay silent. Labels become test names, so they may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Launches, HyprMXInvoke,
    ::testing::Values(
        InvokeCase{"CompletedWithNoVideo", {{false, kCompleted, "", ""}}},
        InvokeCase{"CompletedOnceAfterAShow",
                   {{true, kCompleted, "rewardComplete-hyprmx", "success"}, {false, kCompleted, "", ""}}},
        InvokeCase{"Cancelled",
                   {{true, {rt::Value("onOfferCancelled")}, "rewardFail-hyprmx-onOfferCancelled", "fail"},
                    {false, {rt::Value("onOfferCancelled")}, "", ""}}},
        InvokeCase{"NoContent", {{true, {rt::Value("onNoContentAvailable")}, "rewardFail-hyprmx-onNoContentAvailable", "fail"}}},
        InvokeCase{"OptedOut", {{true, {rt::Value("onUserOptedOut")}, "rewardFail-hyprmx-onUserOptedOut", "fail"}}},
        InvokeCase{"NoArgumentsLeaveTheVideoPending",
                   {{true, {}, "", ""}, {false, {rt::Value("somethingElse")}, "", ""},
                    {false, {rt::Value("onOfferCompleted"), rt::Value("onOfferCancelled")}, "rewardComplete-hyprmx", "success"}}},
        InvokeCase{"CompletedThenCancelledGivesOneOutcome",
                   {{true, kCompleted, "rewardComplete-hyprmx", "success"}, {false, {rt::Value("onOfferCancelled")}, "", ""}}}),
    [](const ::testing::TestParamInfo<InvokeCase>& info) { return std::string(info.param.label); });

TEST_F(HyprMXFixture, TheOutcomeLinesAreWritten) {
    auto fake = begin();
    status(*fake, "offersAvailable");
    adapter->showRewardedVideo();
    invoke(kCompleted);
    EXPECT_TRUE(wrote("HyprMX: Reward successfully completed!"));
    // The first outcome ended the offer, so a new one is needed or the second show would fail
    // without reaching the extension.
    status(*fake, "offersAvailable");
    adapter->showRewardedVideo();
    invoke({rt::Value("onOfferCancelled")});
    EXPECT_TRUE(wrote("HyprMX: Reward Failed: onOfferCancelled"));
    EXPECT_EQ(fake->callsOf("showFunctionKey").size(), 2u);
}

}  // namespace
}  // namespace adservices::testing
