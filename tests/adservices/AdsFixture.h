#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "adservices/AdNetworkBase.h"
#include "adservices/IInterstitialAdManager.h"
#include "adservices/InterstitialAdManager.h"
#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/AppContext.h"
#include "qvgamewrapper/QVGameWrapper.h"
#include "qvgamewrapper/ServiceAddresses.h"
#include "qvgamewrapper/seams/IRetentionManager.h"
#include "runtime/core/Random.h"
#include "runtime/net/HttpClient.h"
#include "services/net/DeviceSharedObject.h"
#include "services/tracking/TrackingManager.h"
#include "services/wrappertools/ZEMO.h"
#include "tests/services/RecordingLogger.h"
#include "tests/adservices/WeightsServer.h"
#include "tests/services/ServiceTestSupport.h"
#include "tests/support/PumpFrames.h"

namespace adservices::testing {

using Lines = std::vector<std::string>;
using services::testing::RecordingLogger;

// Draws from a sequence the test can replace at any point.
class ScriptedRandom final : public rt::RandomSource {
public:
    void script(std::vector<double> values) { source_ = std::make_unique<rt::SequenceRandom>(std::move(values)); }
    double next() override { return source_->next(); }

private:
    std::unique_ptr<rt::SequenceRandom> source_ = std::make_unique<rt::SequenceRandom>(std::vector<double>{0});
};

// An interstitial adapter that notes what it is asked; a failing one backs up from inside
// showAd, as adapters whose network answers at once do.
class FakeAd final : public AdNetworkBase {
public:
    FakeAd(std::string name, Lines& calls) : AdNetworkBase(std::move(name)), calls_(calls) {
        joinInterstitialManager();
    }
    void showAd(const std::string& location) override {
        calls_.push_back("show " + networkName + " " + location);
        if (fails) qvgamewrapper::QVGameWrapper::interstitialAdManager->showBackupAd();
    }
    void receiveGameState(const std::string& state) override { calls_.push_back("state " + networkName + " " + state); }
    bool isSupportsMoreGames() override { return moreGames; }
    void showMoreGames() override { calls_.push_back("moreGames " + networkName); }

    bool fails = false;
    bool moreGames = false;

private:
    Lines& calls_;
};

// The plain base as an adapter: only its own lines.
class BaseAd final : public AdNetworkBase {
public:
    explicit BaseAd(std::string name) : AdNetworkBase(std::move(name)) { joinInterstitialManager(); }
};

inline const char* const kApplicationId = "com.quorvane.wobbletonstables";

// One interstitial manager at a time on a manual clock, the store context "googleplay" in
// landscape, a stand-in game-data service, and recorders for the debug lines and the
// analytics events. Settings come from settings() before the manager is made.
class AdsFixture : public ::testing::Test {
protected:
    AdsFixture() : client(runtime.loop) {
        client.setTimeouts({2000, 5000});
        rt::HttpClient::setCurrent(&client);
        qvgamewrapper::QVGameWrapper::resetStatics();
        qvgamewrapper::QVGameWrapper::setDebugObserver([this](const std::string& line) { debug.push_back(line); });
        qvgamewrapper::QVGameWrapper::ctx = qvgamewrapper::AppContext::googlePlayContext();
        qvgamewrapper::QVGameWrapper::ORIENTATION = "landscape";
        services::ZEMO::reset();
        services::DeviceSharedObject::reset();
        settings("");
        address(server.base());
    }
    ~AdsFixture() override {
        manager.reset();
        qvgamewrapper::QVGameWrapper::resetStatics();
        qvgamewrapper::seams::RetentionManagerSeam::reset();
        services::DeviceSharedObject::reset();
        services::TrackingManager::reset();
        qvgamewrapper::ALSettings::reset();
        qvgamewrapper::ServiceAddresses::reset();
        rt::HttpClient::setCurrent(nullptr);
    }

    // The descriptor's settings, each "key=value" one setting; analytics always on.
    void settings(const std::string& texts, const std::string& applicationId = kApplicationId) {
        std::string xml = "<application><id>" + applicationId + "</id><description><text lang=\"flr\">key</text>";
        size_t start = 0;
        while (start < texts.size()) {
            size_t end = texts.find(';', start);
            std::string item = texts.substr(start, end == std::string::npos ? std::string::npos : end - start);
            size_t eq = item.find('=');
            xml += "<text lang=\"" + item.substr(0, eq) + "\">" + item.substr(eq + 1) + "</text>";
            if (end == std::string::npos) break;
            start = end + 1;
        }
        ASSERT_TRUE(qvgamewrapper::ALSettings::loadXML(xml + "</description></application>"));
        services::TrackingManager::reset();
        services::TrackingManager::setEventLogger(tracked);
        services::TrackingManager::getInstance();
        debug.clear();
    }
    static void address(const std::string& base) {
        ASSERT_TRUE(qvgamewrapper::ServiceAddresses::load("<application><services><gameData>" + base +
                                                          "</gameData></services></application>"));
    }

    InterstitialAdManager& makeManager() {
        expectedTargets_ = server.targets().size() + 1;
        manager = std::make_shared<InterstitialAdManager>(random);
        qvgamewrapper::QVGameWrapper::interstitialAdManager = manager;
        return *manager;
    }
    std::shared_ptr<FakeAd> add(const std::string& name) { return AdNetworkBase::create<FakeAd>(name, calls); }

    // Runs frames until `done` holds, up to the shared frame cap.
    bool pumpUntil(const std::function<bool()>& done) {
        return rt::test::pumpUntil(runtime.loop, done);
    }
    // Runs frames until the weights request has ended and its outcome was read.
    void settle() {
        ASSERT_TRUE(pumpUntil([&] { return server.targets().size() >= expectedTargets_ && client.activeCount() == 0; }));
        for (int i = 0; i < 3; ++i) runtime.loop.runFrame();
    }
    // Makes the manager with these adapters and lets it read the reply.
    InterstitialAdManager& withReply(const std::string& body, const std::vector<std::string>& adapters, int status = 200) {
        server.reply(body, status);
        InterstitialAdManager& m = makeManager();
        for (const auto& name : adapters) add(name);
        settle();
        return m;
    }

    // The debug lines that tell what the manager decided (start-up and tracking lines left out).
    Lines decisions() const {
        Lines kept;
        for (const auto& line : debug) {
            bool noise = false;
            for (const char* prefix : {"Created Ad Provider:", "TrackingManager", "ad provider request:",
                                       "Intersitial Ad Manager Created", "We haven't gotten"})
                noise = noise || line.rfind(prefix, 0) == 0;
            if (!noise) kept.push_back(line);
        }
        return kept;
    }
    size_t count(const std::string& line) const { return std::count(debug.begin(), debug.end(), line); }

    WeightsServer server;
    services::testing::QuietRuntime runtime;
    rt::HttpClient client;
    std::shared_ptr<ScriptedRandom> random = std::make_shared<ScriptedRandom>();
    std::shared_ptr<RecordingLogger> tracked = std::make_shared<RecordingLogger>();
    std::shared_ptr<InterstitialAdManager> manager;
    Lines debug;
    Lines calls;

private:
    size_t expectedTargets_ = 0;
};

}  // namespace adservices::testing
