/*
 * Drives showAd through the checks that can hold an ad back: skip counts, game services, the
 * rating prompt, the device flag and the e-mail opt-in. The fixture puts fakes into process-wide
 * slots, then a manager is made, adapters are added and requests are sent; results are read from
 * the debug lines and from the shows the adapters record. The slots outlive a manager, so they are
 * filled before it is made and emptied before the next row.
 */
#include "qvgamewrapper/AppController.h"
#include "qvgamewrapper/GameWrapper.h"
#include "runtime/display/Stage.h"
#include "runtime/dynamic/DynamicObject.h"
#include "runtime/system/NativeApplication.h"
#include "runtime/system/RatingPrompt.h"
#include "runtime/system/SystemPorts.h"
#include "services/gameservices/IGameServicesAPI.h"
#include "tests/adservices/AdsFixture.h"

namespace adservices::testing {
namespace {

using qvgamewrapper::QVGameWrapper;

class SuppressingServices final : public services::IGameServicesAPI {
public:
    void initialize() override {}
    std::string getName() override { return "Game Service Manager"; }
    void openOverlay() override {}
    void displayScoreboard(const std::string&) override {}
    void hideScoreboard() override {}
    void submitScore(const std::string&, double, const std::string&) override {}
    void displayAchievements() override {}
    void grantAchievement(const std::string&) override {}
    bool hasAchievement(const std::string&) override { return false; }
    void receiveGameState(const std::string&) override {}
    bool disableAds() override { return true; }
};

// A prompt whose conditions come true with the event that reaches `threshold`.
class CountingPrompt final : public rt::RatingPrompt {
public:
    bool supported() const override { return true; }
    bool create(const rt::RatingPromptSettings&) override { return true; }
    void incrementEvent() override { ++events; }
    // Stays true once the threshold is reached, as events never falls: 1 >= 2 is false, 2 >= 2 is
    // true, and so is 3 >= 2. The rating row still expects its third request to show, so a met
    // condition alone must not hold an ad back.
    bool conditionsMet() const override { return events >= threshold; }
    int events = 0;
    int threshold = 2;
};

// The e-mail opt-in showing whenever it is asked.
class ShowingSignUp final : public qvgamewrapper::seams::IRetentionManager {
public:
    void receiveGameState(const std::string&) override {}
    bool showEmailSignUpAd() override {
        ++asked;
        return true;
    }
    int asked = 0;
};

class GatesTest : public AdsFixture {
public:
    // Clears the statics that would otherwise reach the next test. The controller was built on
    // *stage, so it goes before the stage is detached. Tests that never call
    // suppressingGameServices have no stage, hence the check.
    ~GatesTest() override {
        QVGameWrapper::appController.reset();
        hostRoot.reset();
        if (stage) stage->detach();
        rt::NativeApplication::setInstance(nullptr);
    }
    // The app controller with game services that ask to suppress ads.
    void suppressingGameServices() {
        app = std::make_shared<rt::NativeApplication>();
        rt::NativeApplication::setInstance(app);
        stage = std::make_shared<rt::Stage>();
        stage->attachTo(runtime.loop);
        // The controller is handed *stage and not the shared pointer, so the fixture has to keep
        // the stage alive while the controller is in use.
        auto controller = std::make_shared<qvgamewrapper::AppController>(*stage, rt::Rectangle{0, 0, 1024, 600},
                                                                         QVGameWrapper::ctx);
        controller->gameWrapper().gameServicesAPI = std::make_shared<SuppressingServices>();
        QVGameWrapper::appController = controller;
    }
    void rateBox(std::shared_ptr<CountingPrompt> prompt) {
        hostRoot = std::make_shared<QVGameWrapper>();
        hostRoot->useRateBox = true;
        rt::SystemPorts::setRatingPrompt(std::move(prompt));
    }
    // prefetch comes first because the flag is written into the object that instance() returns.
    // The value is stored as text and its case counts: the table expects "true" to hold the ad
    // back and "TRUE" to let it through. With no value the object exists but carries no flag.
    void deviceFlag(const std::optional<std::string>& value) {
        services::DeviceSharedObject::prefetch("dev-1", "com.example.game", "desktop");
        if (value)
            services::DeviceSharedObject::instance()->data()->set(std::string("air.") + kApplicationId + "_disableAds",
                                                                   rt::Value(*value));
    }

    services::testing::TempStorage storage;
    std::shared_ptr<rt::NativeApplication> app;
    std::shared_ptr<rt::Stage> stage;
    std::shared_ptr<QVGameWrapper> hostRoot;
};

struct Request {
    const char* location;
    bool forced = false;
};

struct GateRow {
    const char* name;
    const char* settings;
    std::function<void(GatesTest&)> setup;
    std::vector<Request> requests;
    Lines expected;  // the decisions, and the shows as "show <name> <location>"
};

TEST_F(GatesTest, EachGateEndsTheRequestOrLetsItThrough) {
    auto none = [](GatesTest&) {};
    // Gates differ in whether a held request takes a number. With ask=2, a and b are dropped with
    // 2 and then 1 skips left, and c is still number 1. In the rating row b is dropped after
    // taking number 2, so c is number 3. A forced view passes the game services gate but still
    // uses up a skip.
    const GateRow rows[] = {
        {"ask 2 skips two requests, uncounted", "ask=2", none, {{"a"}, {"b"}, {"c"}},
         {"Skipping ad because of ad skip count:2", "Skipping ad because of ad skip count:1",
          "ShowAd Request. Ad Number:1", "show admob c"}},
        {"qui without ask skips one", "qui=true", none, {{"a"}, {"b"}},
         {"Skipping ad because of ad skip count:1", "ShowAd Request. Ad Number:1", "show admob b"}},
        {"qui with ask 0 skips one", "qui=true;ask=0", none, {{"a"}, {"b"}},
         {"Skipping ad because of ad skip count:1", "ShowAd Request. Ad Number:1", "show admob b"}},
        {"ask not a number skips none", "qui=true;ask=x", none, {{"a"}},
         {"ShowAd Request. Ad Number:1", "show admob a"}},
        {"game services suppress", "", [](GatesTest& t) { t.suppressingGameServices(); }, {{"a"}},
         {"Skipping ad because of game service said so."}},
        {"a forced view lifts only that gate", "ask=1", [](GatesTest& t) { t.suppressingGameServices(); },
         {{"a", true}, {"b", true}},
         {"Skipping ad because of ad skip count:1", "Except we don't, it was a forced view.  Showing anyways.",
          "ShowAd Request. Ad Number:1", "show admob b"}},
        {"the request that makes the rating conditions come true shows nothing", "",
         [](GatesTest& t) { t.rateBox(std::make_shared<CountingPrompt>()); }, {{"a"}, {"b"}, {"c"}},
         {"ShowAd Request. Ad Number:1", "show admob a", "Skipping ad because the rating prompt is due.",
          "ShowAd Request. Ad Number:3", "show admob c"}},
        {"device flag true", "", [](GatesTest& t) { t.deviceFlag("true"); }, {{"a"}},
         {"Skipping ad because ads are disabled on this device."}},
        {"device flag TRUE", "", [](GatesTest& t) { t.deviceFlag("TRUE"); }, {{"a"}},
         {"ShowAd Request. Ad Number:1", "show admob a"}},
        {"no device shared object", "", none, {{"a"}}, {"ShowAd Request. Ad Number:1", "show admob a"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        settings(row.settings);
        row.setup(*this);
        makeManager();
        add("admob");
        add("heyzap");
        debug.clear();
        calls.clear();
        Lines got;
        for (const Request& r : row.requests) {
            // Marks where this request's lines begin, so debug can grow through the row while each
            // line is copied once. The shows follow the lines of their own request, which keeps
            // the requests in order in got.
            const size_t before = debug.size();
            manager->showAd(r.location, r.forced);
            for (size_t i = before; i < debug.size(); ++i) {
                const std::string& line = debug[i];
                if (line.rfind("TrackingManager", 0) != 0 && line.rfind("We haven't", 0) != 0) got.push_back(line);
            }
            for (const auto& call : calls) got.push_back(call);
            calls.clear();
        }
        EXPECT_EQ(got, row.expected);
        // The manager goes before the globals its gates consult. Emptying those keeps a row
        // without setup, such as the last, from inheriting a gate from an earlier one.
        manager.reset();
        QVGameWrapper::appController.reset();
        hostRoot.reset();
        rt::SystemPorts::reset();
        services::DeviceSharedObject::reset();
    }
}

// The fake accepts whenever it is asked, so a single call proves that the other nine requests
// never reach it. The eighth takes its number but ends before that number is written, so the lines
// go from 7 to 9 and ten requests give nine shows.
TEST_F(GatesTest, TheEmailOptInIsTriedOnlyByTheEighthRequest) {
    auto signUp = std::make_shared<ShowingSignUp>();
    qvgamewrapper::seams::RetentionManagerSeam::install(signUp);
    makeManager();
    add("admob");
    for (int i = 1; i <= 10; ++i) manager->showAd("level_end");
    EXPECT_EQ(signUp->asked, 1);
    EXPECT_EQ(count("IntersitialAdManager: Skipping ad because we are showing email sign up."), 1u);
    EXPECT_EQ(count("ShowAd Request. Ad Number:8"), 0u);
    EXPECT_EQ(count("ShowAd Request. Ad Number:9"), 1u);
    EXPECT_EQ(calls.size(), 9u);
}

// A request that finds no adapter still takes a number, so the one made after the adapters arrive
// is number 2.
TEST_F(GatesTest, WithoutAdaptersTheRequestEndsAndASuccessTracksTheNetwork) {
    makeManager();
    manager->showAd("menu");
    EXPECT_EQ(decisions(), (Lines{"ShowAd Request. Ad Number:1", "No Ad Providers Available"}));

    debug.clear();
    // Added in the opposite order to the table test, and admob is still the one shown.
    add("heyzap");
    add("admob");
    manager->showAd("level_end&more #2");
    EXPECT_EQ(decisions(), (Lines{"ShowAd Request. Ad Number:2"}));
    EXPECT_EQ(calls, (Lines{"show admob level_end&more #2"}));
    EXPECT_EQ(tracked->events, (Lines{"AdCalled-admob"}));
    EXPECT_EQ(manager->lastLocation(), "level_end&more #2");
}

}  // namespace
}  // namespace adservices::testing
