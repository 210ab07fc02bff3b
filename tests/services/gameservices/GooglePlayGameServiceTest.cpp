// The Google Play provider as start-up makes it, with a fake Google Play Games extension and
// the game host bound to a fake game that records the score messages.
#include <gtest/gtest.h>

#include <functional>

#include "services/extensions/PlatformFronts.h"
#include "services/gameservices/GooglePlayGameService.h"
#include "tests/services/HostedServicesFixture.h"

namespace services::testing {
namespace {

// The fake has to be installed before start, because start-up already asks whether the service is
// supported. Scores travel on to the game as messages, which the tests read after a frame of the
// loop has run.
class GooglePlayTest : public HostedServices {
protected:
    // A fake Google Play that answers its support and sign-in questions as given.
    std::shared_ptr<rt::FakeExtension> googlePlay(bool supported, bool signedIn) {
        auto f = fake(GooglePlayGamesExtension::EXTENSION_ID);
        f->answer("isSupported", rt::Value(supported));
        f->answer("isSignedIn", rt::Value(signedIn));
        return f;
    }
    // The setting pairs the game's own ids with those of the service: "lb" becomes SVC1 and "a"
    // becomes SVC2. That is why the tests pass one id and expect the other.
    void start() { startWith({{"ctx", "googleplay"}, {"goo", "lb,SVC1;a,SVC2"}}); }
};

TEST_F(GooglePlayTest, WhatEachRequestReachesInEachState) {
    // In the last state the sign-in is reported as failed although isSignedIn answers true, which
    // shows that the failure report outweighs that answer.
    enum class State { NoExtension, SignedIn, SignedOut, SignInFailedThenSignedIn };
    struct Outcome {
        Strings calls;
        Strings messages;
    };
    // Each outcome lists the native calls made and the messages the game receives for one request.
    struct Row {
        State state;
        Outcome scoreboard, score, achievements, grant;
    };
    const Strings none;
    const Strings failed = {"qvScoreSubmitFailed"};
    // A score that cannot be submitted is answered with qvScoreSubmitFailed in each such state, so
    // the game is not left waiting. A scoreboard request that fails stays silent. When signed out,
    // both start a sign-in, while achievements and grants go ahead without asking isSignedIn.
    const std::vector<Row> rows = {
        {State::NoExtension, {none, none}, {none, failed}, {none, none}, {none, none}},
        {State::SignedIn,
         {{"isSignedIn", "showLeaderboard(SVC1)"}, none},
         {{"isSignedIn", "submitScore(SVC1,5)"}, none},
         {{"showAchievements"}, none},
         {{"unlockAchievement(SVC2)"}, none}},
        {State::SignedOut,
         {{"isSignedIn", "signIn"}, none},
         {{"isSignedIn", "signIn"}, failed},
         {{"showAchievements"}, none},
         {{"unlockAchievement(SVC2)"}, none}},
        {State::SignInFailedThenSignedIn, {{"isSignedIn"}, none}, {{"isSignedIn"}, failed}, {none, none}, {none, none}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.state));
        std::shared_ptr<rt::FakeExtension> play;
        if (row.state != State::NoExtension)
            play = googlePlay(true, row.state == State::SignedIn || row.state == State::SignInFailedThenSignedIn);
        start();
        // The report must come after start, when the provider exists to hear it.
        if (row.state == State::SignInFailedThenSignedIn) report(*play, "signInFailed");
        // The four requests run one after the other on the same host, so their order is part of
        // the test. The pointers refer to the current row, which outlives this list.
        const std::vector<std::pair<std::function<void()>, const Outcome*>> requests = {
            {[this] { services().displayScoreboard("lb"); }, &row.scoreboard},
            {[this] { services().submitScore("lb", 5); }, &row.score},
            {[this] { services().displayAchievements(); }, &row.achievements},
            {[this] { services().grantAchievement("a"); }, &row.grant},
        };
        for (size_t i = 0; i < requests.size(); ++i) {
            SCOPED_TRACE(i);
            // Without the extension there is no fake to count on, and an empty list is compared
            // instead.
            const size_t before = play ? play->calls().size() : 0;
            messages.clear();
            requests[i].first();
            // The frame runs before the messages are read, so that a message still waiting in the
            // loop is counted for this request and not for the next.
            loop.runFrame();
            EXPECT_EQ(play ? callsSince(*play, before) : Strings{}, requests[i].second->calls);
            EXPECT_EQ(messages, requests[i].second->messages);
        }
        TearDown();
        SetUp();
    }
}

TEST_F(GooglePlayTest, StartsOnceAndSignsIn) {
    auto play = googlePlay(true, false);
    start();
    // Support is asked first, since create and signIn must not happen when the answer is no.
    EXPECT_EQ(callsOf(*play), (Strings{"isSupported", "create", "signIn"}));
    ASSERT_EQ(services::GameServicesManager::getInstance()->activeServices().size(), 1u);
    EXPECT_EQ(services::GameServicesManager::getInstance()->activeServices()[0]->getName(), "GooglePlayGameServices");
    // The main menu neither creates, subscribes nor signs in again.
    const size_t before = play->calls().size();
    api().reportGameState("main_menu");
    EXPECT_EQ(callsSince(*play, before), Strings{});
    // One report each, however many main menus came: a second subscription would double it.
    report(*play, "scoreSubmitted");
    EXPECT_EQ(messages, (Strings{"qvScoreSubmitSuccess"}));
}

TEST_F(GooglePlayTest, UnsupportedServiceIsLeftAloneButRegisters) {
    auto play = googlePlay(false, true);
    start();
    // The service would answer that the player is signed in, but that question is not reached:
    // after the refusal neither create nor signIn is called.
    EXPECT_EQ(callsOf(*play), (Strings{"isSupported"}));
    EXPECT_TRUE(debugged("GooglePlay Service Not Supported"));
    EXPECT_EQ(services::GameServicesManager::getInstance()->activeServices().size(), 1u);
    EXPECT_FALSE(services().disableAds());
    EXPECT_FALSE(services().hasAchievement("a"));
}

TEST_F(GooglePlayTest, OnlyTheBooleanTrueCountsAsSupport) {
    struct Row {
        const char* name;
        std::optional<rt::Value> answer;  // none: the call fails
        bool supported;
    };
    // The answer is not converted, so the text "true" and the number 1 count as no, just like an
    // undefined answer or a failed call.
    const std::vector<Row> rows = {{"true", rt::Value(true), true},      {"false", rt::Value(false), false},
                                   {"text", rt::Value("true"), false},   {"number", rt::Value(1), false},
                                   {"undefined", rt::Value(), false},    {"failure", std::nullopt, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto play = fake(GooglePlayGamesExtension::EXTENSION_ID);
        if (row.answer) play->answer("isSupported", *row.answer);
        else play->fail("isSupported", "no service");
        start();
        // Both effects are checked, so a service that is left uncreated without the debug line
        // would fail too.
        EXPECT_EQ(play->callsOf("create").size(), row.supported ? 1u : 0u);
        EXPECT_EQ(debugged("GooglePlay Service Not Supported"), !row.supported);
        TearDown();
        SetUp();
    }
}

TEST_F(GooglePlayTest, ScoreResultsReachTheGameInReportOrder) {
    auto play = googlePlay(true, true);
    start();
    services().submitScore("lb", 1);
    services().submitScore("lb", 2);
    // The reports carry no score, so the messages follow the order of the reports and not that of
    // the two submissions. Both are raised before one frame runs, and both must come through in
    // it.
    play->raiseStatus("scoreSubmitFailed", "");
    play->raiseStatus("scoreSubmitted", "");
    loop.runFrame();
    EXPECT_EQ(messages, (Strings{"qvScoreSubmitFailed", "qvScoreSubmitSuccess"}));
}

TEST_F(GooglePlayTest, DroppedScoreIsNotSubmittedAfterTheSignInItStarted) {
    auto play = googlePlay(true, false);
    start();
    // The player is signed out, so this score is given up at once with a failure message, and a
    // sign-in is started.
    services().submitScore("lb", 7);
    play->answer("isSignedIn", rt::Value(true));
    report(*play, "signInSucceeded");
    loop.runFrame();
    // The successful sign-in does not bring the score back. Since the game has already been told
    // of the failure, a late submission would give it a second result for the same score.
    EXPECT_TRUE(play->callsOf("submitScore").empty());
    EXPECT_EQ(messages, (Strings{"qvScoreSubmitFailed"}));
}

TEST_F(GooglePlayTest, UnmappedIdGoesOnAsNull) {
    auto play = googlePlay(true, true);
    start();
    services().displayScoreboard("other");
    ASSERT_EQ(play->callsOf("showLeaderboard").size(), 1u);
    // An id without a pair in the setting is neither passed through as "other" nor held back: the
    // call is made with null.
    EXPECT_TRUE(play->callsOf("showLeaderboard")[0].args.at(0).isNull());
}

TEST_F(GooglePlayTest, FailingCallsAreCaughtInTheFront) {
    auto play = googlePlay(true, true);
    play->fail("showLeaderboard", "native trouble");
    play->fail("signIn", "native trouble");
    start();
    EXPECT_NO_THROW(services().displayScoreboard("lb"));
    // The front catches the failure and writes the extension's id, the name of the call and the
    // native message, so the game sees no exception.
    EXPECT_TRUE(debugged("platform.googleplaygames \"showLeaderboard\" failed: native trouble"));
    EXPECT_TRUE(host->fullyInitialized());
}

}  // namespace
}  // namespace services::testing
