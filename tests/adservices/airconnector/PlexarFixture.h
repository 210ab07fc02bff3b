#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "adservices/airconnector/Plexar.h"
#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/AppContext.h"
#include "qvgamewrapper/AppController.h"
#include "qvgamewrapper/GameWrapper.h"
#include "qvgamewrapper/QVGameWrapper.h"
#include "runtime/display/Stage.h"
#include "runtime/extensions/FakeExtension.h"
#include "runtime/system/NativeApplication.h"
#include "services/tracking/TrackingManager.h"
#include "tests/adservices/RecordingGame.h"
#include "tests/services/RecordingLogger.h"
#include "tests/services/ServiceTestSupport.h"

namespace adservices::airconnector::testing {

using Lines = std::vector<std::string>;
using Settings = std::vector<std::pair<std::string, std::string>>;

using services::testing::RecordingLogger;

// The connector's world on a manual clock: the store context "googleplay", an app controller
// whose game host is bound to a stand-in game that records every message it is sent, and
// recorders for the debug lines and the analytics events. The connector extension is a fake
// installed by connector(); no connector instance survives a case.
class PlexarFixture : public ::testing::Test {
protected:
    PlexarFixture() {
        qvgamewrapper::QVGameWrapper::resetStatics();
        qvgamewrapper::QVGameWrapper::setDebugObserver([this](const std::string& line) { debug.push_back(line); });
        qvgamewrapper::QVGameWrapper::ctx = qvgamewrapper::AppContext::googlePlayContext();
        rt::NativeApplication::setInstance(app);
        stage->attachTo(runtime.loop);
        auto controller = std::make_shared<qvgamewrapper::AppController>(*stage, rt::Rectangle{0, 0, 1024, 600},
                                                                         qvgamewrapper::QVGameWrapper::ctx);
        adservices::testing::bindRecordingGame(*controller,
                                               [this](const std::string& message) { messages.push_back(message); });
        qvgamewrapper::QVGameWrapper::appController = controller;
        frames();  // the controller's own start-up lines
        use({});
    }
    ~PlexarFixture() override {
        qvgamewrapper::QVGameWrapper::resetStatics();
        Plexar::reset();
        services::TrackingManager::reset();
        qvgamewrapper::ALSettings::reset();
        stage->detach();
        rt::NativeApplication::setInstance(nullptr);
    }

    // The descriptor's settings (values may hold ";" and ","); analytics always on.
    void use(const Settings& pairs) {
        std::string xml = "<application><id>com.quorvane.wobbletonstables</id><description>"
                          "<text lang=\"flr\">key</text>";
        for (const auto& [key, value] : pairs) xml += "<text lang=\"" + key + "\">" + value + "</text>";
        ASSERT_TRUE(qvgamewrapper::ALSettings::loadXML(xml + "</description></application>"));
        services::TrackingManager::reset();
        services::TrackingManager::setEventLogger(tracked);
        services::TrackingManager::getInstance();
        debug.clear();
    }
    // The fake connector extension, installed under its id.
    std::shared_ptr<rt::FakeExtension> connector() {
        if (!fake) {
            fake = rt::FakeExtension::create();
            fake->install(Plexar::EXTENSION_ID);
        }
        return fake;
    }
    // Lets the status reports raised by the fake arrive.
    void frames() {
        for (int i = 0; i < 3; ++i) runtime.loop.runFrame();
    }
    // Everything recorded so far is forgotten.
    void forget() {
        debug.clear();
        messages.clear();
        tracked->events.clear();
        skipCalls();
    }

    // The fake's calls since the last forget() as name(arguments): texts quoted, flags and
    // whole numbers bare, none as null, a real number with a trailing "r".
    Lines callsMade() const {
        Lines out;
        if (!fake) return out;
        const auto& all = fake->calls();
        for (size_t i = seen_; i < all.size(); ++i) out.push_back(format(all[i]));
        return out;
    }
    // Starts the next callsMade() at the fake's next call.
    void skipCalls() { seen_ = fake ? fake->calls().size() : 0; }

    static std::string format(const rt::FakeExtension::Call& call) {
        std::string text = call.name + "(";
        for (size_t i = 0; i < call.args.size(); ++i) {
            const rt::Value& a = call.args[i];
            std::string arg = a.isText() ? "\"" + a.toText() + "\"" : a.toText();
            if (a.kind() == rt::Value::Kind::Real) arg += "r";
            text += (i ? "," : "") + arg;
        }
        return text + ")";
    }
    size_t count(const Lines& lines, const std::string& line) const {
        return std::count(lines.begin(), lines.end(), line);
    }
    // The debug lines without the analytics facade's own.
    Lines ownDebug() const {
        Lines kept;
        for (const auto& line : debug)
            if (line.rfind("TrackingManager", 0) != 0) kept.push_back(line);
        return kept;
    }

    services::testing::QuietRuntime runtime;
    std::shared_ptr<rt::NativeApplication> app = std::make_shared<rt::NativeApplication>();
    std::shared_ptr<rt::Stage> stage = std::make_shared<rt::Stage>();
    std::shared_ptr<RecordingLogger> tracked = std::make_shared<RecordingLogger>();
    std::shared_ptr<rt::FakeExtension> fake;
    Lines debug;
    Lines messages;  // what the game was sent

private:
    size_t seen_ = 0;
};

}  // namespace adservices::airconnector::testing
