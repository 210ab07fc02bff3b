/*
 * Drives RewardAdManagerPlexar through the fake connector and checks what it does for the three
 * kinds of rewarded ad, which the game calls "achievement", "help" and "standard". Settings text
 * given to start() decides which connector calls the set-up makes; reports then raise or lower
 * readiness flags, which the availability checks read. A request either shows the ad or hands over
 * to the game's opt-in function, whose answer comes back through customOptIn. Grant, dismissal and
 * failure reports finally become messages to the game. Most tests are tables whose rows begin with
 * a fresh start() and compare calls, debug lines, tracking and messages exactly.
 */
#include <functional>
#include <optional>

#include "tests/adservices/airconnector/ManagersFixture.h"

namespace adservices::airconnector::testing {
namespace {

using Filter = std::optional<std::string>;

// Adds the game's side and a view of the readiness flags to the shared fixture. The function made
// here captures the fixture, so it must not be called after the test ends.
class RewardAdManagerPlexarTest : public ManagersFixture {
protected:
    // The game's opt-in function: records "type|title".
    rt::Value optInFunction() {
        return rt::Value::function("showOptIn", [this](const rt::ValueList& args) {
            // Uses at(), so an opt-in call with fewer than two arguments throws instead of reading
            // past the list. Further arguments would go unnoticed.
            optIns.push_back(args.at(0).toText() + "|" + args.at(1).toText());
            return rt::Value();
        });
    }
    // Every readiness flag raised by the connector's reports.
    void allReady() {
        // Four reports are needed for three kinds, because the neutral kind keeps one flag for
        // "firstNeutral" and another for the second filter.
        report("onSuccessRewardedAdReady");
        report("onHelperRewardedAdReady");
        report("onNeutralRewardedAdReady", "firstNeutral");
        report("onNeutralRewardedAdReady", "secondNeutral");
    }
    // The four flags as the availability checks read them: achievement, help, standard and
    // standard under "secondNeutral", each "1" or "0". Leaves no trace in the records.
    std::string flags() {
        // The availability checks write debug and tracking lines, so both records are saved here
        // and put back below. The connector's calls need no saving, as the checks make none. The
        // checks do change the type that a later requestRewardedVideo() uses, so call this only
        // after the steps under test.
        const Lines savedDebug = debug, savedTracked = tracked->events;
        std::string out;
        out += reward->isRewardedVideoAvailableFiltered("achievement", std::nullopt) ? "1" : "0";
        out += reward->isRewardedVideoAvailableFiltered("help", std::nullopt) ? "1" : "0";
        // The third and fourth digits differ only by filter. "1101" therefore means that success,
        // helper and second neutral ads are ready and the first neutral one is not.
        out += reward->isRewardedVideoAvailableFiltered("standard", "firstNeutral") ? "1" : "0";
        out += reward->isRewardedVideoAvailableFiltered("standard", "secondNeutral") ? "1" : "0";
        debug = savedDebug;
        tracked->events = savedTracked;
        return out;
    }
    // Filled by the opt-in function and not emptied by start(), so a test with several rows has to
    // clear it itself.
    Lines optIns;
};

// The settings text is a list of "key,value" pairs separated by semicolons, and the two lists hold
// what the set-up must call and write for it.
struct SetUpRow {
    const char* vnx;
    Lines calls;  // after "initialize"
    Lines debug;
};

// The calls follow a fixed order of success, helper, neutral, second neutral, and
// rewardedAdSetupComplete() closes every row, even the one with empty settings.
TEST_F(RewardAdManagerPlexarTest, SetUpConfiguresTheKindsTheSubKeysNameInOrder) {
    // Only the exact text "true" switches a key on: "yes", "TRUE" and "false" all leave it off. A
    // filter call is made only when a filter is given, while a missing title or text is passed as
    // null. In the first row customUI,true becomes the last argument of both auto-mode calls. The
    // second neutral ad gets at most a filter call, so its title and text, S2 and S3, appear in no
    // call.
    const SetUpRow rows[] = {
        {"customUI,true;includeSuccess,true;successFilter,kw;successTitle,T;successText,X;includeHelper,true;"
         "includeSecondNeutral,true",
         {R"(filterSuccessAds(null,"kw"))", R"(setSuccessAdsAutoMode("T","X",true))",
          R"(setHelperAdsAutoMode(null,"Reward:",null,"OK",true))", "rewardedAdSetupComplete()"},
         {"RewardAdManagerPlexar::useCustomUI", "RewardAdManagerPlexar::includeSuccess",
          "RewardAdManagerPlexar::successFilter - kw", "RewardAdManagerPlexar::includeHelper",
          "RewardAdManagerPlexar::includeSecondNeutral"}},
        {"", {"rewardedAdSetupComplete()"}, {}},
        {"includeNeutral,true;neutralFilter,a b;neutralTitle,NT;neutralText,NB;includeSecondNeutral,true;"
         "secondNeutralFilter,z;secondNeutralTitle,S2;secondNeutralText,S3;customUI,false",
         {R"(filterNeutralAds("firstNeutral","a b"))", R"(setNeutralAdsAutoMode("NT","NB",false))",
          R"(filterNeutralAds("secondNeutral","z"))", "rewardedAdSetupComplete()"},
         {"RewardAdManagerPlexar::includeNeutral", "RewardAdManagerPlexar::neutralFilter - a b",
          "RewardAdManagerPlexar::includeSecondNeutral", "RewardAdManagerPlexar::secondNeutralFilter - z"}},
        {"includeHelper,true;helperFilter,hk;helperTitle,HT;helperText,HX;customUI,yes;includeSuccess,false;"
         "includeNeutral,TRUE",
         {R"(filterHelperAds(null,"hk"))", R"(setHelperAdsAutoMode("HT","Reward:","HX","OK",false))",
          "rewardedAdSetupComplete()"},
         {"RewardAdManagerPlexar::includeHelper", "RewardAdManagerPlexar::helperFilter - hk"}},
        // A value ends at its first comma.
        {"includeSuccess,true;successTitle,Win,big;includeNeutral,true",
         {R"(setSuccessAdsAutoMode("Win",null,false))", "setNeutralAdsAutoMode(null,null,false)",
          "rewardedAdSetupComplete()"},
         {"RewardAdManagerPlexar::includeSuccess", "RewardAdManagerPlexar::includeNeutral"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.vnx);
        // The second argument keeps the records of the set-up itself; tests that call start()
        // without it begin with empty calls and debug lines.
        start(row.vnx, true);
        Lines expected{"initialize()"};
        expected.insert(expected.end(), row.calls.begin(), row.calls.end());
        EXPECT_EQ(callsMade(), expected);
        // This line comes first for every row, before anything the settings cause.
        Lines expectedDebug{"InterstitialAdManagerPlexar:: constructor"};
        expectedDebug.insert(expectedDebug.end(), row.debug.begin(), row.debug.end());
        EXPECT_EQ(ownDebug(), expectedDebug);
    }
}

// The fake raises its reports from inside the set-up's last call, the earliest moment an ad could
// become ready. They must still be delivered once the manager is listening, or those ads would
// never count as available.
TEST_F(RewardAdManagerPlexarTest, ReadinessReportsCausedByTheSetUpReachTheManager) {
    // The answer has to be in place before start(), because the set-up that start() runs is what
    // triggers it.
    connector()->answer("rewardedAdSetupComplete", [this](const rt::ValueList&) {
        fake->raiseStatus("onSuccessRewardedAdReady", "");
        fake->raiseStatus("onNeutralRewardedAdReady", "firstNeutral");
        return rt::Value();
    });
    start("includeSuccess,true;includeNeutral,true");
    // Success and first neutral are up; helper and second neutral were not reported and stay down.
    EXPECT_EQ(flags(), "1010");
}

// The reports are applied in order to a fresh manager, and then one check is made. The filter is
// used only when filtered is true; otherwise the unfiltered check runs.
struct AvailabilityRow {
    std::vector<std::pair<const char*, const char*>> reports;
    const char* type;
    bool filtered;
    Filter filter;
    bool expected;
};

// Shows which of the four flags each pair of type and filter reads, and that an Unavailable report
// lowers just the matching flag.
TEST_F(RewardAdManagerPlexarTest, AvailabilityReadsTheFlagOfTheTypeAndFilter) {
    const std::pair<const char*, const char*> success{"onSuccessRewardedAdReady", ""};
    const std::pair<const char*, const char*> helper{"onHelperRewardedAdReady", ""};
    const std::pair<const char*, const char*> first{"onNeutralRewardedAdReady", "firstNeutral"};
    const std::pair<const char*, const char*> second{"onNeutralRewardedAdReady", "secondNeutral"};
    // A neutral report without a parameter counts for the second flag, like any parameter in this
    // table other than "firstNeutral".
    const std::pair<const char*, const char*> empty{"onNeutralRewardedAdReady", ""};
    // For "standard", no filter and "firstNeutral" read the first flag, while "secondNeutral" and
    // "another" read the second. So after both are ready, an Unavailable report for "other" lowers
    // the second and leaves the unfiltered check true. Success and helper ads ignore the filter.
    // The types "replace" and "" stay unavailable even with every flag up.
    const AvailabilityRow rows[] = {
        {{}, "achievement", false, {}, false},
        {{success}, "achievement", false, {}, true},
        {{success}, "achievement", true, "any", true},
        {{success}, "help", false, {}, false},
        {{success, {"onSuccessRewardedAdUnavailable", ""}}, "achievement", false, {}, false},
        {{helper}, "help", false, {}, true},
        {{helper}, "help", true, "hf", true},
        {{helper, {"onHelperRewardedAdUnavailable", ""}}, "help", false, {}, false},
        {{first}, "standard", false, {}, true},
        {{first}, "standard", true, {}, true},
        {{first}, "standard", true, "firstNeutral", true},
        {{first}, "standard", true, "secondNeutral", false},
        {{second}, "standard", false, {}, false},
        {{second}, "standard", true, "secondNeutral", true},
        {{second}, "standard", true, "another", true},
        {{empty}, "standard", true, "secondNeutral", true},
        {{empty}, "standard", false, {}, false},
        {{first, second, {"onNeutralRewardedAdUnavailable", "other"}}, "standard", true, "secondNeutral", false},
        {{first, second, {"onNeutralRewardedAdUnavailable", "other"}}, "standard", false, {}, true},
        {{success, helper, first, second}, "replace", false, {}, false},
        {{success, helper, first, second}, "replace", true, "firstNeutral", false},
        {{success, helper, first, second}, "", false, {}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.type) + (row.filtered ? " filtered " + row.filter.value_or("(none)") : ""));
        start();
        for (const auto& [code, param] : row.reports) report(code, param);
        // Clears what start() and the reports left, so the last check of the loop sees only calls
        // made by the availability check.
        forget();
        bool got = row.filtered ? reward->isRewardedVideoAvailableFiltered(row.type, row.filter)
                                : reward->isRewardedVideoAvailable(row.type, "T", "replace", "replace");
        EXPECT_EQ(got, row.expected);
        // The answer comes from flags the manager already holds; asking for availability must not
        // reach the extension.
        EXPECT_TRUE(callsMade().empty());
    }
}

// An absent filter is written as "null" in both records. The title and the last two arguments of
// the unfiltered check appear in neither.
TEST_F(RewardAdManagerPlexarTest, AvailabilityChecksWriteAndTrackTheirTypeAndFilter) {
    start();
    reward->isRewardedVideoAvailable("achievement", "T", "o", "c");
    reward->isRewardedVideoAvailableFiltered("standard", std::nullopt);
    reward->isRewardedVideoAvailableFiltered("help", "hf");
    report("onNeutralRewardedAdReady", "secondNeutral");
    report("onNeutralRewardedAdUnavailable", "firstNeutral");
    // The reports write debug lines with their parameter as well, in the same sequence as the
    // checks.
    EXPECT_EQ(ownDebug(), (Lines{"isRewardedVideoAvailable:achievement", "isRewardedVideoAvailableFiltered:standard-null",
                                 "isRewardedVideoAvailableFiltered:help-hf", "onNeutralRewardedAdReady-secondNeutral",
                                 "onNeutralRewardedAdUnavailable-firstNeutral"}));
    // Only the checks are tracked; the two readiness reports add nothing here.
    EXPECT_EQ(tracked->events, (Lines{"isRewardedVideoAvailable-achievement",
                                      "isRewardedVideoAvailableFiltered-standard-null",
                                      "isRewardedVideoAvailableFiltered-help-hf"}));
}

// The two flags choose between showing and asking: whether the game supplied an opt-in function,
// and what the connector answers when asked if the ad provides its own GUI.
struct RequestRow {
    const char* name;
    bool optInFunction;
    bool connectorGUI;
    std::function<void(RewardAdManagerPlexar&)> steps;  // the checks and the request
    Lines calls;
    Lines optIns;
    const char* flagsAfter;  // see flags(); every flag is up before the steps
    Lines tracking;
};

// A request first asks the connector for the network name and then whether the ad has its own GUI.
// Without an opt-in function, or with such a GUI, the ad is shown at once and its readiness flag
// drops. Otherwise the name is asked again, the opt-in function gets type and title, and the flag
// stays up because nothing has been shown yet.
TEST_F(RewardAdManagerPlexarTest, RequestsShowTheKindsAdOrHandTheGameItsOptIn) {
    using R = RewardAdManagerPlexar;
    // Builds the steps of a row: a check, which sets type and title, then the request that uses
    // them. The pointers are captured by value, which is enough because they point to string
    // literals.
    auto check = [](const char* type, const char* title) {
        return [=](R& m) {
            m.isRewardedVideoAvailable(type, title, "replace", "replace");
            m.requestRewardedVideo();
        };
    };
    // The filtered request carries its own type, so it needs no check before it.
    auto filtered = [](const char* type, Filter filter) {
        return [=](R& m) { m.requestRewardedVideoFiltered(type, filter); };
    };
    // An unfiltered neutral request asks for the name and shows the ad under "firstNeutral" but
    // asks about the GUI with null. A filtered request passes its filter to the GUI question and
    // the show call, while success and helper names are still first asked with null. A filtered
    // neutral request without a filter falls back to "firstNeutral" throughout. A type of no kind,
    // or no check at all, is tracked but makes no call.
    const RequestRow rows[] = {
        {"success, no opt-in function", false, false, check("achievement", "Win!"),
         {"getSuccessAdNetworkName(null)", "doesSuccessAdProvideGUI(null)", R"(showSuccessAd("success",null))"},
         {}, "0111", {"isRewardedVideoAvailable-achievement", "requestRewardedVideo-achievement"}},
        {"success, the game's opt-in", true, false, check("achievement", "Win!"),
         {"getSuccessAdNetworkName(null)", "doesSuccessAdProvideGUI(null)", "getSuccessAdNetworkName(null)"},
         {"achievement|Win!"}, "1111",
         {"isRewardedVideoAvailable-achievement", "requestRewardedVideo-achievement",
          "rewardStats-showCustomOptIn-vidnet", "rewardStats-showCustomOptIn-achievement-vidnet"}},
        {"success, the ad brings its own opt-in", true, true, check("achievement", "Win!"),
         {"getSuccessAdNetworkName(null)", "doesSuccessAdProvideGUI(null)", R"(showSuccessAd("success",null))"},
         {}, "0111", {"isRewardedVideoAvailable-achievement", "requestRewardedVideo-achievement"}},
        {"helper", false, false, check("help", "Stuck?"),
         {"getHelperAdNetworkName(null)", "doesHelperAdProvideGUI(null)", R"(showHelperAd("helper",null))"},
         {}, "1011", {"isRewardedVideoAvailable-help", "requestRewardedVideo-help"}},
        {"neutral under its first filter", false, false, check("standard", "Free"),
         {R"(getNeutralAdNetworkName("firstNeutral"))", "doesNeutralAdProvideGUI(null)",
          R"(showNeutralAd("neutral","firstNeutral"))"},
         {}, "1101", {"isRewardedVideoAvailable-standard", "requestRewardedVideo-standard"}},
        {"neutral, the game's opt-in", true, false, check("standard", "Free"),
         {R"(getNeutralAdNetworkName("firstNeutral"))", "doesNeutralAdProvideGUI(null)",
          R"(getNeutralAdNetworkName("firstNeutral"))"},
         {"standard|Free"}, "1111",
         {"isRewardedVideoAvailable-standard", "requestRewardedVideo-standard", "rewardStats-showCustomOptIn-vidnet",
          "rewardStats-showCustomOptIn-standard-vidnet"}},
        {"a type of no kind", true, false, check("replace", "T"), {}, {}, "1111",
         {"isRewardedVideoAvailable-replace", "requestRewardedVideo-replace"}},
        {"before any check", true, false, [](R& m) { m.requestRewardedVideo(); }, {}, {}, "1111",
         {"requestRewardedVideo-"}},
        {"the title of the last unfiltered check, \"\" before any", true, false,
         [](R& m) {
             // A filtered check sets the type for the next request but no title, so the opt-in
             // function hears "help|" with an empty title.
             m.isRewardedVideoAvailableFiltered("help", "hf");
             m.requestRewardedVideo();
             // This check stores the title "First" along with its type; the filtered check after
             // it replaces only the type.
             m.isRewardedVideoAvailable("achievement", "First", "replace", "replace");
             m.isRewardedVideoAvailableFiltered("standard", "secondNeutral");
             // Type and title now come from different checks, giving "standard|First". The filter
             // "secondNeutral" of the last check is not remembered either, so the request uses
             // "firstNeutral".
             m.requestRewardedVideo();
         },
         {"getHelperAdNetworkName(null)", "doesHelperAdProvideGUI(null)", "getHelperAdNetworkName(null)",
          R"(getNeutralAdNetworkName("firstNeutral"))", "doesNeutralAdProvideGUI(null)",
          R"(getNeutralAdNetworkName("firstNeutral"))"},
         {"help|", "standard|First"}, "1111",
         {"isRewardedVideoAvailableFiltered-help-hf", "requestRewardedVideo-help",
          "rewardStats-showCustomOptIn-vidnet", "rewardStats-showCustomOptIn-help-vidnet",
          "isRewardedVideoAvailable-achievement", "isRewardedVideoAvailableFiltered-standard-secondNeutral",
          "requestRewardedVideo-standard", "rewardStats-showCustomOptIn-vidnet",
          "rewardStats-showCustomOptIn-standard-vidnet"}},
        {"filtered neutral under the second filter", false, false, filtered("standard", "secondNeutral"),
         {R"(getNeutralAdNetworkName("secondNeutral"))", R"(doesNeutralAdProvideGUI("secondNeutral"))",
          R"(showNeutralAd("neutral","secondNeutral"))"},
         {}, "1110", {"requestRewardedVideoFiltered-standard-secondNeutral"}},
        {"filtered neutral without a filter", false, false, filtered("standard", std::nullopt),
         {R"(getNeutralAdNetworkName("firstNeutral"))", R"(doesNeutralAdProvideGUI("firstNeutral"))",
          R"(showNeutralAd("neutral","firstNeutral"))"},
         {}, "1101", {"requestRewardedVideoFiltered-standard-null"}},
        {"filtered success", false, false, filtered("achievement", "kw"),
         {"getSuccessAdNetworkName(null)", R"(doesSuccessAdProvideGUI("kw"))", R"(showSuccessAd("success","kw"))"},
         {}, "0111", {"requestRewardedVideoFiltered-achievement-kw"}},
        {"filtered helper, the game's opt-in", true, false,
         [](R& m) {
             // Here only the title matters: the filtered request brings its own type "help" and
             // takes "Title" from this check.
             m.isRewardedVideoAvailable("achievement", "Title", "replace", "replace");
             m.requestRewardedVideoFiltered("help", "hf");
         },
         {"getHelperAdNetworkName(null)", R"(doesHelperAdProvideGUI("hf"))", R"(getHelperAdNetworkName("hf"))"},
         {"help|Title"}, "1111",
         {"isRewardedVideoAvailable-achievement", "requestRewardedVideoFiltered-help-hf",
          "rewardStats-showCustomOptIn-vidnet", "rewardStats-showCustomOptIn-help-vidnet"}},
        {"filtered, a type of no kind", false, false, filtered("replace", "x"), {}, {}, "1111",
         {"requestRewardedVideoFiltered-replace-x"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        start();
        // The list belongs to the test and lives through the whole loop, so entries of the
        // previous row must go.
        optIns.clear();
        // All three kinds answer with the same network, so each opt-in tracking line ends in
        // "vidnet" whichever kind is asked.
        for (const char* name : {"getSuccessAdNetworkName", "getHelperAdNetworkName", "getNeutralAdNetworkName"})
            fake->answer(name, rt::Value("vidnet"));
        for (const char* gui : {"doesSuccessAdProvideGUI", "doesHelperAdProvideGUI", "doesNeutralAdProvideGUI"})
            fake->answer(gui, rt::Value(row.connectorGUI));
        // Must come before the steps, since the request looks for the function at the moment it is
        // made.
        if (row.optInFunction) reward->supplyRewardUI(optInFunction());
        allReady();
        // Everything above is preparation; from here on the records hold only what the row's steps
        // cause.
        forget();
        row.steps(*reward);
        EXPECT_EQ(callsMade(), row.calls);
        EXPECT_EQ(optIns, row.optIns);
        // May stand before the tracking comparison because flags() puts the tracking record back
        // as it found it.
        EXPECT_EQ(flags(), row.flagsAfter);
        EXPECT_EQ(tracked->events, row.tracking);
        // A request alone tells the game nothing about an outcome; those messages come from later
        // reports.
        EXPECT_TRUE(messages.empty());
    }
}

// Each kind of request writes its name and then resets the grant, even when there was no check
// before it and no ad is ready.
TEST_F(RewardAdManagerPlexarTest, ARequestWritesItsLinesAndClearsTheGrant) {
    start();
    reward->requestRewardedVideo();
    reward->requestRewardedVideoFiltered("help", std::nullopt);
    EXPECT_EQ(ownDebug(), (Lines{"RewardAdManagerPlexar::requestRewardedVideo", "rewardGranted false",
                                 "RewardAdManagerPlexar::requestRewardedVideoFiltered", "rewardGranted false"}));
}

// The expected lists cover only what the answer itself causes, not the check and the request that
// lead up to it.
struct OptInRow {
    const char* name;
    std::function<void(RewardAdManagerPlexar&)> answer;  // after a check of `type` and a request
    const char* type;
    Lines calls;
    const char* flagsAfter;
    Lines tracking;
    Lines debug;
};

// Covers the second half of the opt-in path. The answer works on the type and network name
// remembered from the request, so a yes goes straight to the show call without asking the
// connector for the name again.
TEST_F(RewardAdManagerPlexarTest, TheGamesOptInAnswerShowsTheAdOrNothing) {
    using R = RewardAdManagerPlexar;
    // A yes shows the ad and lowers its flag; a no makes no call and leaves all flags at "1111".
    // The plain yes shows a neutral ad under "firstNeutral", and the filtered one uses its filter
    // or falls back to the same. Tracking gets two lines, one by network and one by type and
    // network, and only the first is also written as debug. The filter appears just in the second
    // line, as "null" when absent.
    const OptInRow rows[] = {
        {"yes to a neutral ad shows it under its first filter", [](R& m) { m.customOptIn(true); }, "standard",
         {R"(showNeutralAd("neutral","firstNeutral"))"}, "1101",
         {"rewardStats-customOptIn-vidnet", "rewardStats-customOptIn-standard-vidnet"},
         {"rewardStats-customOptIn-vidnet"}},
        {"yes to a success ad", [](R& m) { m.customOptIn(true); }, "achievement",
         {R"(showSuccessAd("success",null))"}, "0111",
         {"rewardStats-customOptIn-vidnet", "rewardStats-customOptIn-achievement-vidnet"},
         {"rewardStats-customOptIn-vidnet"}},
        {"yes to a helper ad", [](R& m) { m.customOptIn(true); }, "help", {R"(showHelperAd("helper",null))"}, "1011",
         {"rewardStats-customOptIn-vidnet", "rewardStats-customOptIn-help-vidnet"},
         {"rewardStats-customOptIn-vidnet"}},
        {"no", [](R& m) { m.customOptIn(false); }, "achievement", {}, "1111",
         {"rewardStats-customOptOut-vidnet", "rewardStats-customOptOut-achievement-vidnet"},
         {"rewardStats-customOptOut-vidnet"}},
        {"filtered yes under the second filter", [](R& m) { m.customOptInFiltered(true, "secondNeutral"); },
         "standard", {R"(showNeutralAd("neutral","secondNeutral"))"}, "1110",
         {"rewardStats-customOptInFiltered-vidnet", "rewardStats-customOptInFiltered-standard-vidnet-secondNeutral"},
         {"rewardStats-customOptInFiltered-vidnet"}},
        {"filtered yes without a filter", [](R& m) { m.customOptInFiltered(true, std::nullopt); }, "standard",
         {R"(showNeutralAd("neutral","firstNeutral"))"}, "1101",
         {"rewardStats-customOptInFiltered-vidnet", "rewardStats-customOptInFiltered-standard-vidnet-null"},
         {"rewardStats-customOptInFiltered-vidnet"}},
        {"filtered yes to a success ad", [](R& m) { m.customOptInFiltered(true, "kw"); }, "achievement",
         {R"(showSuccessAd("success","kw"))"}, "0111",
         {"rewardStats-customOptInFiltered-vidnet", "rewardStats-customOptInFiltered-achievement-vidnet-kw"},
         {"rewardStats-customOptInFiltered-vidnet"}},
        {"filtered no", [](R& m) { m.customOptInFiltered(false, "kw"); }, "help", {}, "1111",
         {"rewardStats-customOptInFiltered-vidnet", "rewardStats-customOptInFiltered-help-vidnet-kw"},
         {"rewardStats-customOptInFiltered-vidnet"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        start();
        for (const char* name : {"getSuccessAdNetworkName", "getHelperAdNetworkName", "getNeutralAdNetworkName"})
            fake->answer(name, rt::Value("vidnet"));
        // Without this function, and with no GUI answer set, the request itself would show the ad
        // and leave nothing for the answer to decide.
        reward->supplyRewardUI(optInFunction());
        allReady();
        reward->isRewardedVideoAvailable(row.type, "T", "replace", "replace");
        reward->requestRewardedVideo();
        // Drops the lines and calls of the check and the request, leaving only those of the
        // answer.
        forget();
        row.answer(*reward);
        EXPECT_EQ(callsMade(), row.calls);
        EXPECT_EQ(flags(), row.flagsAfter);
        EXPECT_EQ(tracked->events, row.tracking);
        EXPECT_EQ(ownDebug(), row.debug);
        EXPECT_TRUE(messages.empty());
    }
}

// Covers a manager that has no network name to report, first because nothing was requested and
// then because the connector gave none.
TEST_F(RewardAdManagerPlexarTest, OptInAnswersBeforeAnyRequestWriteNullAndShowNothingForNoKind) {
    start();
    reward->customOptIn(true);  // the provider is still "" and the type matches no kind
    // Gives the manager a type, so that the second tracking line below reads "achievement" while
    // the network is still written as "null".
    reward->requestRewardedVideoFiltered("achievement", std::nullopt);  // the connector names no network
    forget();
    reward->customOptIn(false);
    EXPECT_EQ(tracked->events, (Lines{"rewardStats-customOptOut-null", "rewardStats-customOptOut-achievement-null"}));
}

// The steps run in order on one manager, so a row can show how an earlier grant affects a later
// report.
struct OutcomeRow {
    const char* name;
    std::vector<const char*> steps;  // "request" or a connector report
    Lines messages;
    Lines tracking;
};

// A grant sends rewardVideoComplete at once and raises a single flag. A dismissal reads that flag:
// rewardVideoDismissed when it is up, rewardVideoFail when it is down. The failure reports, here
// without a grant before them, send rewardVideoFail.
TEST_F(RewardAdManagerPlexarTest, OutcomeReportsBecomeTheGamesMessagesByTheOneGrantFlag) {
    // The flag is shared by the kinds, so a helper grant makes a neutral dismissal count as
    // rewarded. Only a request lowers it: two dismissals after one grant both send
    // rewardVideoDismissed, whereas grant, request, dismissal ends in rewardVideoFail. Success ads
    // are tracked under "achieve", not under the type name "achievement".
    const OutcomeRow rows[] = {
        {"granted then dismissed", {"request", "onSuccessRewardGranted", "onSuccessRewardedAdDismissed"},
         {"rewardVideoComplete", "rewardVideoDismissed"},
         {"rewardComplete-plexar-achieve", "rewardDismissed-plexar-achieve"}},
        {"dismissed alone", {"request", "onSuccessRewardedAdDismissed"}, {"rewardVideoFail"},
         {"rewardDismissed-plexar-achieve"}},
        {"failed", {"request", "onSuccessRewardedAdFailed"}, {"rewardVideoFail"}, {"rewardFail-plexar-achieve"}},
        {"helper granted then dismissed", {"request", "onHelperRewardGranted", "onHelperRewardedAdDismissed"},
         {"rewardVideoComplete", "rewardVideoDismissed"},
         {"rewardComplete-plexar-helper", "rewardDismissed-plexar-help"}},
        {"helper failed", {"onHelperRewardedAdFailed"}, {"rewardVideoFail"}, {"rewardFail-plexar-help"}},
        {"neutral granted then dismissed", {"request", "onNeutralRewardGranted", "onNeutralRewardedAdDismissed"},
         {"rewardVideoComplete", "rewardVideoDismissed"},
         {"rewardComplete-plexar-standard", "rewardDismissed-plexar-standard"}},
        {"neutral failed", {"onNeutralRewardedAdFailed"}, {"rewardVideoFail"}, {"rewardFail-plexar-standard"}},
        {"a request clears the grant",
         {"request", "onSuccessRewardGranted", "request", "onSuccessRewardedAdDismissed"},
         {"rewardVideoComplete", "rewardVideoFail"},
         {"rewardComplete-plexar-achieve", "rewardDismissed-plexar-achieve"}},
        {"one grant for every kind", {"request", "onHelperRewardGranted", "onNeutralRewardedAdDismissed"},
         {"rewardVideoComplete", "rewardVideoDismissed"},
         {"rewardComplete-plexar-helper", "rewardDismissed-plexar-standard"}},
        {"a grant lasts to the next request",
         {"request", "onSuccessRewardGranted", "onSuccessRewardedAdDismissed", "onSuccessRewardedAdDismissed"},
         {"rewardVideoComplete", "rewardVideoDismissed", "rewardVideoDismissed"},
         {"rewardComplete-plexar-achieve", "rewardDismissed-plexar-achieve", "rewardDismissed-plexar-achieve"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        start();
        // Collects only what the reports track, so the expected rows need not repeat the requests'
        // own lines.
        Lines outcomeTracking;
        for (const char* step : row.steps) {
            // The step is a C string; wrapping it in std::string compares the text and not the
            // pointer.
            if (std::string(step) == "request") {
                reward->requestRewardedVideo();
                continue;
            }
            // Remembers where this report's lines will begin. With three lines already tracked,
            // the copy below starts at index 3.
            const size_t before = tracked->events.size();
            report(step);
            outcomeTracking.insert(outcomeTracking.end(), tracked->events.begin() + before, tracked->events.end());
        }
        EXPECT_EQ(messages, row.messages);
        EXPECT_EQ(outcomeTracking, row.tracking);
    }
}

// The order counts: the tracked line is written as debug first, and the raised flag after it.
TEST_F(RewardAdManagerPlexarTest, AGrantWritesItsLines) {
    start();
    report("onSuccessRewardGranted");
    EXPECT_EQ(ownDebug(), (Lines{"rewardComplete-plexar-achieve", "rewardGranted true"}));
}

// An empty amount means that the game's function must not be called at all, which differs from
// being called with 0.
struct CurrencyRow {
    const char* param;
    std::optional<int> amount;
};

// The connector delivers the amount as text, and the manager takes the whole number at its start
// before passing it on.
TEST_F(RewardAdManagerPlexarTest, CurrencyReachesTheGamesFunctionAsAWholeNumber) {
    // Trailing text and leading zeros are accepted, so "25coins" gives 25 and "007" gives 7. Text
    // without digits, such as "coins", "" or "-", gives nothing. The largest int, 2147483647,
    // still passes, while one more is dropped instead of being clamped or wrapped.
    const CurrencyRow rows[] = {
        {"25coins", 25}, {"25", 25}, {"007", 7}, {"2147483647", 2147483647}, {"-3", -3},
        {"coins", {}},   {"", {}},   {"99999999999", {}}, {"2147483648", {}}, {"-", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.param);
        start();
        std::vector<rt::Value> got;
        // The function holds a reference to got, which ends with this row, so no currency report
        // may reach it afterwards.
        reward->listenForCurrencyEvent(rt::Value::function("onCurrency", [&](const rt::ValueList& args) {
            got.push_back(args.at(0));
            return rt::Value();
        }));
        // Registering the function writes a debug line of its own, which would spoil the
        // comparison below.
        forget();
        report("onVirtualCurrencyGranted", row.param);
        // The line is written with the raw text for every row, including those whose amount cannot
        // be read.
        EXPECT_EQ(ownDebug(), Lines{std::string("RewardAdManagerPlexar::currencyGranted::") + row.param});
        if (row.amount) {
            // Must be an ASSERT: it stops the test before got[0] is read from an empty list.
            ASSERT_EQ(got.size(), 1u);
            EXPECT_EQ(got[0], rt::Value(static_cast<int32_t>(*row.amount)));
        } else {
            EXPECT_TRUE(got.empty());
        }
    }
    // No function: only the line.
    start();
    // With no function registered, a readable amount must not cause a call on an empty value.
    report("onVirtualCurrencyGranted", "25coins");
    EXPECT_EQ(ownDebug(), Lines{"RewardAdManagerPlexar::currencyGranted::25coins"});
}

// Runs the small operations one after another and compares the records once at the end, so an
// operation that should do nothing proves it by its absence from the lists.
TEST_F(RewardAdManagerPlexarTest, TheOtherOperationsMakeTheirOneCallOrNone) {
    // The set-up's records are already gone after this, so initialize() is not among the calls
    // expected below.
    start();
    reward->showCurrencyOffer();
    reward->reportGameState("playing");
    reward->registerForNotifications();
    reward->pause();
    reward->resume();
    // Passing null is enough here, as the operation is expected to leave no call and no line.
    reward->includeAdProvider(nullptr);
    reward->videoSuccess();
    reward->videoFail();
    // An empty value is accepted in place of a function by this operation and the next; both still
    // write their line.
    reward->supplyRewardUI(rt::Value());
    reward->listenForCurrencyEvent(rt::Value());
    // Three operations reach the connector. The currency offer goes out as the achievement
    // "offer_wall", and the game state becomes a screen name with the flag set to true.
    EXPECT_EQ(callsMade(),
              (Lines{R"(reportAchievement("offer_wall"))", R"(enterGameScreen("playing",true))", "enablePushNotifications()"}));
    EXPECT_EQ(ownDebug(), (Lines{"RewardAdManagerPlexar::showCurrencyOffer", "RewardAdManagerPlexar::reportGameState - playing",
                                 "RewardAdManagerPlexar::supplyRewardUI", "RewardAdManagerPlexar::listenForCurrencyEvent"}));
    // videoSuccess() and videoFail() send the game no message; only the connector's reports do.
    EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace adservices::airconnector::testing
