/*
 * Checks which analytics back-ends an event reaches, depending on the loaded settings, on what the
 * back-ends answer and on whether they throw. Two fakes write into one shared log, so the tests
 * compare the order of calls across both of them. start() loads a descriptor, resets the manager
 * and installs the fakes; the manager sets itself up on first use, so its start-up calls come
 * before the first event. The debug lines are gathered separately, through the wrapper's observer.
 */
#include "services/tracking/TrackingManager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/QVGameWrapper.h"
#include "runtime/core/Trace.h"
#include "runtime/dynamic/DynamicObject.h"

namespace services {
namespace {

// Both back-ends in one, writing every call into one log.
struct Backends {
    std::vector<std::string> log;
    // By default both back-ends are available and working, and a test changes just the flag it is
    // about. The fakes read the flags at the moment of a call, so a change after installation
    // still takes effect.
    bool supported = true;
    bool sessionStarts = true;
    bool throwOnStart = false;
    bool throwOnReport = false;
};

class RecordingTracker final : public ScreenViewTracker {
public:
    explicit RecordingTracker(Backends& b) : b_(b) {}
    bool supported() const override {
        // Logged before answering, so the log shows that the question was asked even when the
        // answer is no.
        b_.log.push_back("supported?");
        return b_.supported;
    }
    void sendScreenView(const std::string& id, const std::string& name) override {
        b_.log.push_back("screenView " + id + " " + name);
        // The call is already in the log when this throws, which lets a test see the attempt as
        // well as the failure.
        if (b_.throwOnReport) throw std::runtime_error("tracker down");
    }

private:
    Backends& b_;
};

class RecordingLogger final : public EventLogger {
public:
    explicit RecordingLogger(Backends& b) : b_(b) {}
    bool startSession(const std::string& key) override {
        b_.log.push_back("startSession " + key);
        if (b_.throwOnStart) throw std::runtime_error("no network");
        return b_.sessionStarts;
    }
    void logEvent(const std::string& name) override {
        b_.log.push_back("logEvent " + name);
        if (b_.throwOnReport) throw std::runtime_error("logger down");
    }
    void logEvent(const std::string& name, const rt::Value& params) override {
        // The " with " part shows which overload was called, since the plain one writes the name
        // alone.
        b_.log.push_back("logEvent " + name + " with " + params.toText());
        if (b_.throwOnReport) throw std::runtime_error("logger down");
    }
    void endSession() override { b_.log.push_back("endSession"); }

private:
    // Refers to the fixture's own object, so the fake must not be called after the fixture is
    // gone. Assigning a new Backends to that object keeps the reference valid.
    Backends& b_;
};

class TrackingManagerTest : public ::testing::Test {
protected:
    TrackingManagerTest() {
        // Manager and settings are process-wide, so they are reset here against leftovers of
        // earlier tests and again in the destructor.
        TrackingManager::reset();
        qvgamewrapper::ALSettings::reset();
        qvgamewrapper::QVGameWrapper::setDebugObserver([this](const std::string& line) { debugLines.push_back(line); });
    }
    ~TrackingManagerTest() override {
        // The observer captures this fixture, so it is taken away first, before the resets and
        // before the line buffer is destroyed.
        qvgamewrapper::QVGameWrapper::setDebugObserver(nullptr);
        TrackingManager::reset();
        qvgamewrapper::ALSettings::reset();
    }

    // Loads a descriptor holding these settings and installs the recording back-ends.
    void start(const std::vector<std::pair<std::string, std::string>>& settings) {
        std::string xml = "<application><description>";
        for (const auto& [key, value] : settings) xml += "<text lang=\"" + key + "\">" + value + "</text>";
        xml += "</description></application>";
        ASSERT_TRUE(qvgamewrapper::ALSettings::loadXML(xml));
        // The reset comes before the fakes are installed, so that they belong to the manager the
        // test is about to create.
        TrackingManager::reset();
        TrackingManager::setScreenViewTracker(std::make_shared<RecordingTracker>(backends));
        TrackingManager::setEventLogger(std::make_shared<RecordingLogger>(backends));
        // The manager is not created yet, so its set-up lines still reach the test; just what
        // loading wrote is dropped.
        debugLines.clear();
    }

    static rt::Value params() {
        // An object without members is enough, because the log shows its text form, "[object
        // Object]", whatever it holds.
        auto object = std::make_shared<rt::DynamicObject>();
        return rt::Value(std::static_pointer_cast<rt::Object>(object));
    }

    Backends backends;
    std::vector<std::string> debugLines;
};

TEST_F(TrackingManagerTest, SettingsAndBackEndsChooseWhereEventsGo) {
    enum Ana { NoAna, Supported, Unsupported };
    enum Flr { NoFlr, Starts, Fails };
    struct Case {
        Ana ana;
        Flr flr;
        std::vector<std::string> calls;
    };
    // The tracker is asked for support only if its id is set, and GameLaunch is sent once it
    // agrees. An event goes to the logger first, then to the tracker, which gets the name without
    // the parameters. The session is ended only if it was started. One back-end that declines does
    // not keep the other from its events.
    const std::vector<Case> cases = {
        {NoAna, NoFlr, {}},
        {Supported, NoFlr,
         {"supported?", "screenView UA-1 GameLaunch", "screenView UA-1 E1", "screenView UA-1 E2"}},
        {Unsupported, NoFlr, {"supported?"}},
        {NoAna, Starts,
         {"startSession KEY-9", "logEvent E1", "logEvent E2 with [object Object]", "endSession"}},
        {NoAna, Fails, {"startSession KEY-9"}},
        {Supported, Starts,
         {"supported?", "screenView UA-1 GameLaunch", "startSession KEY-9", "logEvent E1", "screenView UA-1 E1",
          "logEvent E2 with [object Object]", "screenView UA-1 E2", "endSession"}},
        {Supported, Fails,
         {"supported?", "screenView UA-1 GameLaunch", "startSession KEY-9", "screenView UA-1 E1",
          "screenView UA-1 E2"}},
        {Unsupported, Starts,
         {"supported?", "startSession KEY-9", "logEvent E1", "logEvent E2 with [object Object]", "endSession"}},
        {Unsupported, Fails, {"supported?", "startSession KEY-9"}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE("case " + std::to_string(i));
        std::vector<std::pair<std::string, std::string>> settings;
        if (c.ana != NoAna) settings.push_back({"ana", "UA-1"});
        if (c.flr != NoFlr) settings.push_back({"flr", "KEY-9"});
        // Assigned in place, which empties the log and restores the flags. The flags below must be
        // set before the first event, because that event creates the manager and has it question
        // the back-ends.
        backends = Backends{};
        backends.supported = c.ana != Unsupported;
        backends.sessionStarts = c.flr != Fails;
        start(settings);

        TrackingManager::trackCustomEvent("E1");
        TrackingManager::trackCustomEventWithParams("E2", params());
        TrackingManager::endSession();
        EXPECT_EQ(backends.log, c.calls);
        // Having the setting is not enough: a back-end counts as in use only after it has agreed
        // as well.
        EXPECT_EQ(TrackingManager::getInstance().googleAnalyticsInUse(), c.ana == Supported);
        EXPECT_EQ(TrackingManager::getInstance().flurryInUse(), c.flr == Starts);
    }
}

TEST_F(TrackingManagerTest, TheDesktopWritesOnlyTheDebugLines) {
    // start() is not used here, so no fakes are installed and the manager works with what it has
    // by default.
    ASSERT_TRUE(qvgamewrapper::ALSettings::loadXML(
        "<application><description><text lang=\"ana\">UA-1</text><text lang=\"flr\">KEY-9</text>"
        "</description></application>"));
    TrackingManager::trackCustomEvent("AdCalled-admob");
    // Seven lines come from the set-up, which the first event triggers. The last is the event
    // itself, written although neither back-end is in use.
    EXPECT_EQ(debugLines, (std::vector<std::string>{
                              "Checking if we should create Google Analytic Tracking",
                              "Google-Analytics tracking code was found:",
                              "Checking if its supported.",
                              "No supported.  Most likely extension is not enabled.",
                              "Checking if we should create Flurry Tracking",
                              "Starting the Flurry session.",
                              "Problem setting up flurry.",
                              "TrackingManager: AdCalled-admob",
                          }));
    EXPECT_FALSE(TrackingManager::getInstance().flurryInUse());
    EXPECT_FALSE(TrackingManager::getInstance().googleAnalyticsInUse());
}

TEST_F(TrackingManagerTest, NeitherIdNorKeyReachesAnyLog) {
    // Begins before start(), so that whatever loading the settings writes is searched too.
    rt::TraceCapture capture;
    start({{"ana", "UA-SECRET-77"}, {"flr", "FLURRY-SECRET-88"}});
    TrackingManager::trackCustomEvent("E1");
    TrackingManager::trackCustomEventWithParams("E2", params());
    TrackingManager::endSession();
    // The set-up reports that a tracking code was found but does not print it, and the session
    // line leaves out the key.
    EXPECT_EQ(debugLines, (std::vector<std::string>{
                              "Checking if we should create Google Analytic Tracking",
                              "Google-Analytics tracking code was found:",
                              "Checking if its supported.",
                              "Google-Analytics is supported.  Creating instance and logging GameLaunch.",
                              "Checking if we should create Flurry Tracking",
                              "Starting the Flurry session.",
                              "Flurry init complete.",
                              "TrackingManager: E1",
                              "TrackingManager:: trackCustomEventWithParams - E2",
                          }));
    // Joins the captured text with the observer's lines. Both values contain SECRET, so one search
    // covers the id and the key.
    std::string all = capture.debugText() + capture.traceText();
    for (const auto& line : debugLines) all += line;
    EXPECT_EQ(all.find("SECRET"), std::string::npos) << all;
}

TEST_F(TrackingManagerTest, AbsentParametersGiveAPlainEvent) {
    start({{"flr", "KEY-9"}});
    // A default value and an explicit null both lead to the plain call, while an object without
    // members still counts as parameters.
    TrackingManager::trackCustomEventWithParams("E1", rt::Value());
    TrackingManager::trackCustomEventWithParams("E2", rt::Value::null());
    TrackingManager::trackCustomEventWithParams("E3", params());
    EXPECT_EQ(backends.log, (std::vector<std::string>{"startSession KEY-9", "logEvent E1", "logEvent E2",
                                                      "logEvent E3 with [object Object]"}));
}

TEST_F(TrackingManagerTest, AFailingBackEndNeverStopsTheCaller) {
    start({{"ana", "UA-1"}, {"flr", "KEY-9"}});
    // Creates the manager while the back-ends still work. If the flag were set earlier, the
    // GameLaunch screen view would fail as well.
    TrackingManager::getInstance();
    backends.throwOnReport = true;
    rt::TraceCapture capture;
    EXPECT_NO_THROW(TrackingManager::trackCustomEvent("E1"));
    EXPECT_NO_THROW(TrackingManager::trackCustomEventWithParams("E2", params()));
    // Each back-end was still asked after the other one failed.
    EXPECT_EQ(backends.log, (std::vector<std::string>{"supported?", "screenView UA-1 GameLaunch", "startSession KEY-9",
                                                      "logEvent E1", "screenView UA-1 E1",
                                                      "logEvent E2 with [object Object]", "screenView UA-1 E2"}));
    EXPECT_TRUE(capture.contains("[TrackingManager] Flurry event failed: logger down"));
    EXPECT_TRUE(capture.contains("[TrackingManager] Google Analytics screen view failed: tracker down"));

    // A session start that throws leaves the logger off.
    backends = Backends{};
    // Must be set before the first event, since the session is started when that event creates the
    // manager.
    backends.throwOnStart = true;
    start({{"flr", "KEY-9"}});
    EXPECT_NO_THROW(TrackingManager::trackCustomEvent("E3"));
    EXPECT_FALSE(TrackingManager::getInstance().flurryInUse());
    // The last two lines are compared: the session problem from the set-up, then the event, which
    // is still written after the exception.
    EXPECT_EQ(debugLines.back(), "TrackingManager: E3");
    EXPECT_EQ(debugLines[debugLines.size() - 2], "Problem setting up flurry.");
}

}  // namespace
}  // namespace services
