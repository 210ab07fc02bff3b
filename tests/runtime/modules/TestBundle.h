#pragma once
#include <memory>
#include <string>

#include "runtime/core/EventLoop.h"
#include "runtime/display/Sprite.h"
#include "runtime/dynamic/ClassObject.h"
#include "runtime/dynamic/DynamicObject.h"
#include "runtime/modules/ApplicationDomain.h"
#include "runtime/modules/CodeBundleRegistry.h"
#include "runtime/modules/ModuleScope.h"

namespace rt::test {

// What the module of the test bundle counts, per load.
struct GameState {
    int rootsMade = 0;
    int timerTicks = 0;
    int frameTicks = 0;
    int enterFrames = 0;
    int pings = 0;
    int stops = 0;
};

// Counters that outlive the loads, for the test to read after a load is gone.
struct Seen {
    int timerTicks = 0;
    int frameTicks = 0;
    int enterFrames = 0;
    int pings = 0;
    int stops = 0;
    int addedToStage = 0;
};

inline Seen& seen() {
    static Seen s;
    return s;
}

// The root of the test game: once made it starts a repeating timer, a loop frame listener, an
// enterFrame listener on itself and a "ping" listener on the stage once it is on it.
class GameRoot : public Sprite {
public:
    explicit GameRoot(ModuleScope& scope) : scope_(scope) {}
    void start() {
        GameState& st = scope_.state<GameState>();
        ++st.rootsMade;
        EventLoop& loop = *EventLoop::current();
        loop.setInterval(10, [&st] {
            ++st.timerTicks;
            ++seen().timerTicks;
        });
        loop.addFrameListener([&st] {
            ++st.frameTicks;
            ++seen().frameTicks;
        });
        addEventListener(Event::ENTER_FRAME, [&st](Event&) {
            ++st.enterFrames;
            ++seen().enterFrames;
        });
        addEventListener(Event::ADDED_TO_STAGE, [this, &st](Event&) {
            ++seen().addedToStage;
            stage()->addEventListener("ping", [&st](Event&) {
                ++st.pings;
                ++seen().pings;
            });
        });
        scope_.onStop([] { ++seen().stops; });
    }

private:
    ModuleScope& scope_;
};

// Bundle "test-game": the bridge class with its statics, the root class "GameRoot", the
// player class "LumoraPlayer" and a root class whose constructor fails.
inline void installTestGame(ModuleScope& scope) {
    auto api = std::make_shared<ClassObject>("com.quorvane.qvgameapi.QVGameAPI");
    api->field("platform", Value("unset")).field("wrapperAPI");
    api->property("loadsSeen", [&scope] { return Value(int32_t(scope.state<GameState>().rootsMade)); });
    api->method("__containerReady", [](const ValueList& args) { return Value(int32_t(args.size())); });
    // Asks the host to quit by name, as the game's quit button does; the host unloads the
    // module from inside this call.
    ClassObject* self = api.get();
    api->method("requestQuit", [self, s = &scope](const ValueList&) {
        if (auto host = self->get("wrapperAPI").object()) host->call("quit", {});
        // Still inside the module's code after the host stopped it: its state must be there.
        return Value(int32_t(s->state<GameState>().rootsMade));
    });
    scope.domain()->define(api);

    ModuleScope* s = &scope;
    scope.domain()->define(std::make_shared<ClassObject>("GameRoot", [s](const ValueList&) {
        auto root = std::make_shared<GameRoot>(*s);
        root->start();
        auto members = std::make_shared<MemberTable>();
        members->method("setup", [](const ValueList&) { return Value("set up"); });
        return Instance{members, root};
    }));
    scope.domain()->define(std::make_shared<ClassObject>("LumoraPlayer", [](const ValueList&) {
        return Instance{nullptr, std::make_shared<Sprite>()};
    }));
    scope.domain()->define(std::make_shared<ClassObject>("BrokenRoot", [](const ValueList&) -> Instance {
        throw ScriptError("root refused", 77);
    }));
    scope.domain()->define(std::make_shared<ClassObject>("NotDisplay", [](const ValueList&) {
        return Instance{std::make_shared<DynamicObject>(), nullptr};
    }));
}

// Bundle "test-clips": a clip file whose classes are pictures of buttons.
inline void installTestClips(ModuleScope& scope) {
    scope.domain()->define(std::make_shared<ClassObject>("ClipRoot", [](const ValueList&) {
        return Instance{nullptr, std::make_shared<Sprite>()};
    }));
    scope.domain()->define(std::make_shared<ClassObject>("ButtonClip", [](const ValueList&) {
        return Instance{nullptr, std::make_shared<Sprite>()};
    }));
}

inline void registerTestBundles() {
    CodeBundleRegistry::add("test-game", installTestGame);
    CodeBundleRegistry::add("test-clips", installTestClips);
}

}  // namespace rt::test
