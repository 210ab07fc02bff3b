#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "adservices/IRewardAdManager.h"
#include "adservices/MediaBrixAd.h"
#include "qvgamewrapper/AppController.h"
#include "qvgamewrapper/GameWrapper.h"
#include "runtime/display/Stage.h"
#include "runtime/system/NativeApplication.h"
#include "tests/adservices/AdapterFixture.h"
#include "tests/adservices/RecordingGame.h"
#include "tests/adservices/RecordingRewards.h"

namespace adservices::testing {

// Analytics events into a shared journal.
class JournalLogger final : public services::EventLogger {
public:
    explicit JournalLogger(Lines& journal) : journal_(journal) {}
    bool startSession(const std::string&) override { return true; }
    void logEvent(const std::string& name) override { journal_.push_back("track " + name); }
    void logEvent(const std::string& name, const rt::Value&) override { journal_.push_back("track " + name); }
    void endSession() override {}

private:
    Lines& journal_;
};

// The MediaBrix adapter on a scripted "ads.mediabrix" front, with an app controller whose
// hosted game is a stand-in bridge class. What the adapter does lands in one journal, in
// order: "track <event>", "load <zone>", "show <zone>" and "game <message>" for the reward
// outcomes the game receives.
class MediaBrixFixture : public AdapterFixture {
protected:
    MediaBrixFixture() {
        app = std::make_shared<rt::NativeApplication>();
        app->setExitHandler([](int) {});
        rt::NativeApplication::setInstance(app);
        stage = std::make_shared<rt::Stage>();
        stage->attachTo(runtime.loop);
        controller = std::make_shared<qvgamewrapper::AppController>(*stage, rt::Rectangle{0, 0, 1024, 600},
                                                                    qvgamewrapper::QVGameWrapper::ctx);
        bindRecordingGame(*controller, [this](const std::string& message) {
            if (message.rfind("reward", 0) == 0) journal.push_back("game " + message);
        });
        qvgamewrapper::QVGameWrapper::appController = controller;
    }
    ~MediaBrixFixture() override {
        adapter.reset();
        qvgamewrapper::QVGameWrapper::appController.reset();
        controller.reset();
        stage->detach();
        rt::NativeApplication::setInstance(nullptr);
    }

    // The settings, the front, the adapter and its init; the journal starts empty.
    void make(const Settings& settings) {
        use(settings);
        services::TrackingManager::reset();
        services::TrackingManager::setEventLogger(std::make_shared<JournalLogger>(journal));
        services::TrackingManager::getInstance();
        qvgamewrapper::QVGameWrapper::rewardAdManager = rewards;
        front = vendor("ads.mediabrix");
        for (const char* call : {"load", "show"})
            front->answer(call, [this, call](const rt::ValueList& args) {
                journal.push_back(std::string(call) + " " + (args.empty() ? "" : args[0].toText()));
                return rt::Value();
            });
        adapter = AdNetworkBase::create<MediaBrixAd>();
        adapter->init();
        journal.clear();
        debug.clear();
    }
    void make(const std::string& mbr) { make(Settings{{"mbr", mbr}}); }
    // The network reports, and the report arrives.
    void report(const std::string& code, const std::string& level) {
        front->raiseStatus(code, level);
        frames();
    }
    // Started, then both zones named in `ready` loaded.
    void startAndLoad(const std::vector<std::string>& ready) {
        report("onStarted", "ok");
        for (const auto& zone : ready) report("onAdReady", zone);
        journal.clear();
    }
    void advance(double ms) {
        runtime.clock.advance(ms);
        runtime.loop.runFrame();
    }
    // The loads asked of the network, each as its zone and the texts handed with it.
    struct Load {
        std::string zone;
        std::shared_ptr<rt::Object> texts;
        std::string text(const std::string& member) const { return texts ? texts->get(member).toText() : "?"; }
    };
    std::vector<Load> loads() const {
        std::vector<Load> out;
        for (const auto& call : front->callsOf("load"))
            out.push_back({call.args.size() > 0 ? call.args[0].toText() : "",
                           call.args.size() > 1 ? call.args[1].object() : nullptr});
        return out;
    }

    std::shared_ptr<rt::NativeApplication> app;
    std::shared_ptr<rt::Stage> stage;
    std::shared_ptr<qvgamewrapper::AppController> controller;
    std::shared_ptr<RecordingRewards> rewards = std::make_shared<RecordingRewards>();
    std::shared_ptr<rt::FakeExtension> front;
    std::shared_ptr<MediaBrixAd> adapter;
    Lines journal;
};

}  // namespace adservices::testing
