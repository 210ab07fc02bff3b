#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "adservices/AdNetworkBase.h"
#include "adservices/RewardAdManager.h"
#include "qvgamewrapper/AppController.h"
#include "qvgamewrapper/GameWrapper.h"
#include "runtime/clips/ClipSymbol.h"
#include "runtime/clips/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/dynamic/ClassObject.h"
#include "runtime/events/Event.h"
#include "runtime/modules/ApplicationDomain.h"
#include "runtime/modules/CodeBundleRegistry.h"
#include "runtime/modules/ModuleScope.h"
#include "runtime/system/NativeApplication.h"
#include "runtime/text/TextField.h"
#include "tests/adservices/AdsFixture.h"
#include "tests/adservices/RecordingGame.h"
#include "tests/support/RawZip.h"
#include "tests/support/TempAppFolders.h"

namespace adservices::testing {

// A rewarded adapter whose readiness the test sets and whose calls it notes; reports come from
// the test through the manager, as a network's would.
class FakeRewardAd final : public AdNetworkBase {
public:
    FakeRewardAd(std::string name, Lines& calls, bool ready = true) : AdNetworkBase(std::move(name)), ready(ready), calls_(calls) {
        joinRewardManager();
        supportsRewardedVideo = true;
    }
    bool isRewardedVideoAvailable(const std::string& type, const std::string& title, const std::string& offer,
                                  const std::string& confirmation) override {
        calls_.push_back("available " + networkName + " " + type + "|" + title + "|" + offer + "|" + confirmation);
        if (!answers.empty()) {
            bool answer = answers.front();
            answers.erase(answers.begin());
            return answer;
        }
        return ready;
    }
    void showRewardedVideo() override {
        calls_.push_back("show " + networkName);
        if (throwOnShow) throw std::runtime_error("the native side refused");
    }
    bool includesRewardUI() override { return ownScreens; }
    void pause() override { calls_.push_back("pause " + networkName); }
    void resume() override { calls_.push_back("resume " + networkName); }

    bool ready;
    bool ownScreens = false;
    bool throwOnShow = false;
    std::vector<bool> answers;  // answered in turn before falling back on `ready`

private:
    Lines& calls_;
};

// How the next overlay modules of the bundle "test-reward-overlays" are built, by root class.
// Each module names its root class in its manifest; the bundle builds that tree.
inline std::map<std::string, std::function<std::shared_ptr<rt::DisplayObject>()>>& overlayRoots() {
    static std::map<std::string, std::function<std::shared_ptr<rt::DisplayObject>()>> roots;
    return roots;
}

inline std::shared_ptr<rt::TextField> textChild(const std::string& name) {
    auto field = std::make_shared<rt::TextField>();
    field->setName(name);
    return field;
}
inline std::shared_ptr<rt::Sprite> clipChild(const std::string& name) {
    auto clip = std::make_shared<rt::Sprite>();
    clip->setName(name);
    return clip;
}

// The opt-in as a three-frame clip whose first frame stops and hides the offer and both
// buttons; frames 2 and 3 show the claim and the cancel side.
inline std::shared_ptr<rt::MovieClip> optInClip() {
    auto symbol = std::make_shared<rt::ClipSymbol>();
    symbol->name = "OptIn";
    symbol->totalFrames = 3;
    auto layer = [&](rt::LayerDef::Kind kind, const std::string& name) {
        rt::LayerDef def;
        def.kind = kind;
        def.name = name;
        def.keys.push_back({1, {}});
        if (kind == rt::LayerDef::Kind::Clip) def.symbol = std::make_shared<rt::ClipSymbol>();
        symbol->layers.push_back(def);
    };
    layer(rt::LayerDef::Kind::Text, "achievementText");
    layer(rt::LayerDef::Kind::Text, "rewardText");
    layer(rt::LayerDef::Kind::Clip, "btn_claimReward");
    layer(rt::LayerDef::Kind::Clip, "btn_cancel");
    layer(rt::LayerDef::Kind::Clip, "brandLogo");
    auto visible = [](const std::string& name, bool shown) {
        rt::FrameAction a;
        a.kind = rt::FrameAction::Kind::SetChildVisible;
        a.name = name;
        a.flag = shown;
        return a;
    };
    rt::FrameAction stop;
    stop.kind = rt::FrameAction::Kind::Stop;
    symbol->actions = {
        {stop, visible("rewardText", false), visible("btn_cancel", false), visible("btn_claimReward", false)},
        {stop, visible("btn_claimReward", true), visible("rewardText", true), visible("btn_cancel", false)},
        {stop, visible("btn_cancel", true), visible("btn_claimReward", false), visible("rewardText", false)},
    };
    return rt::MovieClip::fromSymbol(symbol);
}

inline std::shared_ptr<rt::DisplayObject> successRoot() {
    auto root = std::make_shared<rt::Sprite>();
    root->addChild(textChild("finalRewardText"));
    root->addChild(clipChild("btn_closeConfirmation"));
    return root;
}
inline std::shared_ptr<rt::DisplayObject> failureRoot() {
    auto root = std::make_shared<rt::Sprite>();
    root->addChild(clipChild("btn_closeFailure"));
    return root;
}

inline void installRewardOverlays(rt::ModuleScope& scope) {
    for (const auto& [name, build] : overlayRoots()) {
        auto make = build;
        scope.domain()->define(std::make_shared<rt::ClassObject>(name, [make](const rt::ValueList&) {
            std::shared_ptr<rt::DisplayObject> root = make();
            return rt::Instance{nullptr, root};
        }));
    }
}

// The game as the manager's messages reach it: a bound bridge class that notes every message.
class GameMessages {
public:
    void attach(rt::Stage& stage) {
        rt::NativeApplication::setInstance(std::make_shared<rt::NativeApplication>());
        controller_ = std::make_shared<qvgamewrapper::AppController>(stage, rt::Rectangle{0, 0, 1024, 600},
                                                                     qvgamewrapper::AppContext::googlePlayContext());
        bindRecordingGame(*controller_, [this](const std::string& message) { received.push_back(message); });
        qvgamewrapper::QVGameWrapper::appController = controller_;
    }
    void detach() {
        if (controller_) controller_->gameWrapper().apiProxy.reset();
        qvgamewrapper::QVGameWrapper::appController.reset();
        controller_.reset();
        rt::NativeApplication::setInstance(nullptr);
    }
    Lines received;

private:
    std::shared_ptr<qvgamewrapper::AppController> controller_;
};

// One rewarded-video manager on a stage of 1024 x 600 on the manual clock, its three overlay
// modules packaged by the test (by default the complete ones), the game's messages noted.
class RewardFixture : public AdsFixture {
protected:
    RewardFixture() {
        folders.open("wob-rewards");
        rt::CodeBundleRegistry::add("test-reward-overlays", installRewardOverlays);
        overlayRoots() = {{"OptInRoot", [] { return optInClip(); }},
                          {"SuccessRoot", successRoot},
                          {"FailureRoot", failureRoot}};
        stage = std::make_shared<rt::Stage>();
        stage->setScaleMode("noScale");
        stage->setWindowSize(1024, 600);
        stage->attachTo(runtime.loop);
        game.attach(*stage);
        packageOverlays("l");
    }
    ~RewardFixture() override {
        rewards.reset();
        qvgamewrapper::QVGameWrapper::rewardAdManager.reset();
        game.detach();
        runtime.loop.runFrame();
        stage->detach();
        stage.reset();
        rt::CodeBundleRegistry::remove("test-reward-overlays");
        overlayRoots().clear();
        folders.close();
    }

    // Writes the three overlay modules of one orientation ("l" or "p"); a root class of ""
    // leaves that module out.
    void packageOverlays(const std::string& side, const std::string& optIn = "OptInRoot",
                         const std::string& success = "SuccessRoot", const std::string& failure = "FailureRoot") {
        const std::pair<const char*, std::string> modules[] = {
            {"brandOptIn-", optIn}, {"rewardSuccess-", success}, {"rewardFailure-", failure}};
        for (const auto& [base, root] : modules) {
            const std::filesystem::path file = folders.root() / "packaged" / (std::string(base) + side + ".mod");
            std::filesystem::remove(file);
            if (root.empty()) continue;
            rt::test::RawZip zip;
            zip.add(rt::test::RawZip::stored("module.xml", "<module width=\"1024\" height=\"600\" frameRate=\"30\" rootClass=\"" +
                                                              root + "\" bundle=\"test-reward-overlays\"/>"));
            const rt::Bytes bytes = zip.bytes();
            std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                        static_cast<std::streamsize>(bytes.size()));
        }
    }

    // The manager made as start-up makes it, its modules loaded and the order request ended.
    RewardAdManager& makeRewards() {
        rewards = std::make_shared<RewardAdManager>([this] { return stage.get(); });
        qvgamewrapper::QVGameWrapper::rewardAdManager = rewards;
        EXPECT_TRUE(pumpUntil([&] { return rewards->overlaysSettled() && client.activeCount() == 0; }));
        for (int i = 0; i < 3; ++i) runtime.loop.runFrame();
        return *rewards;
    }
    std::shared_ptr<FakeRewardAd> addReward(const std::string& name, bool ready = true) {
        return AdNetworkBase::create<FakeRewardAd>(name, calls, ready);
    }
    bool ask(const std::string& type = "achievement", const std::string& title = "replace",
             const std::string& offer = "replace", const std::string& confirmation = "replace") {
        return rewards->isRewardedVideoAvailable(type, title, offer, confirmation);
    }

    // A click on a named child of an overlay, as the player gives it.
    static void click(const std::shared_ptr<rt::DisplayObjectContainer>& overlay, const std::string& name) {
        ASSERT_TRUE(overlay);
        std::shared_ptr<rt::DisplayObject> child = overlay->getChildByName(name);
        ASSERT_TRUE(child) << name;
        rt::MouseEvent click(rt::MouseEvent::CLICK);
        child->dispatchEvent(click);
    }
    bool onStage(const std::shared_ptr<rt::DisplayObjectContainer>& overlay) const {
        return overlay && overlay->parent() == stage.get();
    }
    // Moves the manual clock on and runs one frame.
    void advance(double ms) {
        runtime.clock.advance(ms);
        runtime.loop.runFrame();
    }
    // The tracked events since the last call.
    Lines takeTracked() {
        Lines out = tracked->events;
        tracked->events.clear();
        return out;
    }
    Lines takeMessages() {
        Lines out = game.received;
        game.received.clear();
        return out;
    }

    rt::test::TempAppFolders folders;
    std::shared_ptr<rt::Stage> stage;
    GameMessages game;
    std::shared_ptr<RewardAdManager> rewards;
};

}  // namespace adservices::testing
