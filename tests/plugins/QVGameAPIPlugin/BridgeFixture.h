#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GameSettings.h"
#include "engine/functions/Actions.h"
#include "engine/functions/Conditions.h"
#include "engine/functions/Values.h"
#include "engine/pluginSystem/PlayerPluginInterfacer.h"
#include "engine/variables/Variables.h"
#include "plugins/QVGameAPIPlugin/Setup.h"
#include "runtime/core/Clock.h"
#include "runtime/core/EventLoop.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Stage.h"
#include "tests/engine/events/ScriptFixture.h"
#include "tests/support/testhost/TestGameModule.h"
#include "tests/support/testhost/TestHost.h"

namespace lumora::bridge::testing {

using Lines = std::vector<std::string>;

// An engine with the bridge plug-in inside a game module load, a stage, a hand-stepped loop,
// and a test host that shuts the module down when the game quits. Engine code runs as the
// module through game().
class BridgeFixture : public lumora::testing::ScriptFixture {
protected:
    BridgeFixture() : loop(clock) {}

    template <class Fn>
    decltype(auto) game(Fn&& fn) {
        return module.run(std::forward<Fn>(fn));
    }

    void SetUp() override {
        ScriptFixture::SetUp();
        rt::EventLoop::setCurrent(&loop);
        GameSettings::get().stage = stage.get();
        host.onShutdown([this] { module.stop(); });
        bridge = game([] { return PlayerPluginInterfacer::create<bridge::Setup>(); });
    }
    void TearDown() override {
        ScriptFixture::TearDown();
        rt::EventLoop::setCurrent(nullptr);
    }

    // Loads the triggers, then the first initiation binds the API.
    void start(const std::string& triggers = "") {
        loadDefinition("<game><triggers>" + triggers + "</triggers></game>");
        Triggers walk;
        game([this] { bridge->afterPreloader(); });
    }
    // start(), then the host binds and completes the handshake.
    void startBound(const std::string& triggers = "") {
        start(triggers);
        ASSERT_TRUE(host.bind(module.domain()));
        ASSERT_TRUE(bridge->apiReady());
        host.clearTranscript();
    }

    // Runs a bridge function by key (without its prefix) as the game would.
    bool run(const std::string& key, FunctionBase::Arguments args = {}, VariableBase* node = nullptr) {
        const std::string full = std::string(bridge::Setup::kTypeWord) + "-" + key;
        FunctionBase* f = Actions::findActionFunction(full);
        if (!f) f = Conditions::findConditionFunction(full);
        if (!f) f = Values::findValueFunction(full);
        EXPECT_TRUE(f) << key;
        return f && game([&] { return f->execute(node, args); });
    }
    VariableBase* text(const std::string& value) {
        auto* node = Variables::make<VariableBase>();
        node->currentValue = value;
        return node;
    }
    // A trigger running the given action codes on an event of the bridge.
    static std::string trigger(int id, const std::string& event, const std::vector<std::string>& actions) {
        std::string out = "<trigger id=\"" + std::to_string(id) + "\"><event complexCode=\"event[" + event + "]\"/>";
        for (const auto& a : actions) out += "<action complexCode=\"action[" + a + "]\"/>";
        return out + "</trigger>";
    }

    rt::TraceCapture trace;
    rt::ManualClock clock;
    rt::EventLoop loop;
    std::shared_ptr<rt::Stage> stage = std::make_shared<rt::Stage>();
    testhost::TestGameModule module;
    testhost::TestHost host;
    bridge::Setup* bridge = nullptr;
};

}  // namespace lumora::bridge::testing
