#pragma once
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "qvgameapi/QVGameAPI.h"
#include "qvgameapi/QVGameAPIClass.h"
#include "qvgameapi/QVGameEvent.h"
#include "qvgamewrapper/GameWrapper.h"
#include "runtime/core/EventLoop.h"
#include "runtime/display/Sprite.h"
#include "runtime/dynamic/ClassObject.h"
#include "runtime/modules/ApplicationDomain.h"
#include "runtime/modules/CodeBundleRegistry.h"
#include "runtime/modules/ModuleScope.h"

// Modules built by the tests: a ZIP with module.xml and the code bundles below, compiled into
// the test. The fake bridge records every write and call the host makes; the real bridge is the
// game side's own class, for the handshake as the shipped game performs it.
namespace qvgamewrapper::testing {

using ModuleEntries = std::map<std::string, std::string>;

inline std::string manifest(const std::string& rootClass, const std::string& bundle, int width = 1024,
                            int height = 600, int frameRate = 24) {
    return "<module width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" frameRate=\"" +
           std::to_string(frameRate) + "\" rootClass=\"" + rootClass + "\" bundle=\"" + bundle + "\"/>";
}

inline void writeModule(const std::filesystem::path& file, const ModuleEntries& entries,
                        const std::filesystem::path& scratch) {
    std::filesystem::path zipFile = scratch / "build.zip";
    std::filesystem::remove(zipFile);
    int err = 0;
    zip_t* z = zip_open(zipFile.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_TRUE(z);
    for (const auto& [name, content] : entries) {
        zip_source_t* src = zip_source_buffer(z, content.data(), content.size(), 0);
        ASSERT_GE(zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE), 0) << zip_strerror(z);
    }
    ASSERT_EQ(zip_close(z), 0);
    std::filesystem::copy_file(zipFile, file, std::filesystem::copy_options::overwrite_existing);
}

// How the next fake game behaves, and what every load saw; reset by each test.
struct Seen {
    // The fake bridge.
    bool readyFirst = true;         // answers __containerReady with "qvGameReady" at once
    bool hasBackButtonFlag = true;  // has gameHandlesBackButton
    bool hasDispose = true;
    bool hasConfig = true;
    bool refuseWrapperAPI = false;
    bool defineGpuFramework = false;
    // The fake game's root.
    double throwAfterMs = -1;  // an error its code does not catch, this long after it starts
    bool failOnStop = false;   // stopping the load fails
    // The real bridge's game.
    bool realReadyFirst = true;

    std::vector<std::string> transcript;  // "set platform=ios", "call __containerReady", ...
    rt::Value callback;                   // the host's command callback, once handed over
    rt::Value wrapperAPI;                 // what the host wrote as the host object
    int rootsMade = 0;
    int stops = 0;
    bool sawHostClass = false;
    std::vector<std::string> splashCalls;
};

inline Seen& seen() {
    static Seen s;
    return s;
}

inline void note(std::string line) { seen().transcript.push_back(std::move(line)); }

// The class a host-only definition is known by; a game in fresh definitions must not see it.
inline constexpr const char* kHostOnlyClass = "test.host.HostOnly";

// The fake bridge: the static members the host uses, each noting what the host did with it.
inline std::shared_ptr<rt::ClassObject> makeFakeBridge() {
    auto cls = std::make_shared<rt::ClassObject>(GameWrapper::API_CLASS_NAME);
    auto recorded = [&](const char* name) {
        cls->property(
            name, [] { return rt::Value(); },
            [name](const rt::Value& v) {
                note(std::string("set ") + name + "=" + v.toText());
                return true;
            });
    };
    recorded("platform");
    recorded("playerName");
    cls->property(
        "wrapperAPI", [] { return seen().wrapperAPI; },
        [](const rt::Value& v) {
            if (seen().refuseWrapperAPI) return false;
            note("set wrapperAPI");
            seen().wrapperAPI = v;
            return true;
        });
    if (seen().hasBackButtonFlag) cls->field("gameHandlesBackButton", rt::Value(true));
    if (seen().hasConfig) {
        auto config = std::make_shared<rt::MemberTable>();
        for (const char* flag : {"showQuitButtons", "showMoreGamesButtons", "showLeaderboardButtons"})
            config->property(
                flag, [] { return rt::Value(); },
                [flag](const rt::Value& v) {
                    note(std::string("config ") + flag + "=" + v.toText());
                    return true;
                });
        cls->constant("config", rt::Value(std::static_pointer_cast<rt::Object>(config)));
    }
    cls->method("__containerReady", [](const rt::ValueList& args) {
        note("call __containerReady");
        seen().callback = args.empty() ? rt::Value() : args[0];
        if (seen().readyFirst) seen().callback({rt::Value("qvGameReady"), rt::Value("com.test.fake"), rt::Value(rt::ValueList{})});
        return rt::Value();
    });
    cls->method("__onContainerMessage", [](const rt::ValueList& args) {
        std::string list = args.size() > 1 && args[1].list() && args[1].list()->size() == 1 ? (*args[1].list())[0].toText() : "?";
        note("message " + (args.empty() ? std::string() : args[0].toText()) + " [" + list + "]");
        return rt::Value();
    });
    if (seen().hasDispose)
        cls->method("__dispose", [](const rt::ValueList&) {
            note("call __dispose");
            return rt::Value();
        });
    return cls;
}

// Sends one command as the fake game (after the handshake handed over the callback).
inline void sendCommand(const std::string& command, rt::ValueList args = {}, const std::string& gameId = "com.test.fake") {
    rt::Value callback = seen().callback;
    ASSERT_TRUE(callback.isFunction()) << "no callback handed over";
    callback({rt::Value(command), rt::Value(gameId), rt::Value(std::move(args))});
}

// Bundle "test-fake-game": the fake bridge and the root "FakeGame".
inline void installFakeGame(rt::ModuleScope& scope) {
    scope.domain()->define(makeFakeBridge());
    if (seen().defineGpuFramework)
        scope.domain()->define(std::make_shared<rt::ClassObject>(GameWrapper::GPU_FRAMEWORK_CLASS_NAME));
    rt::ModuleScope* s = &scope;
    scope.domain()->define(std::make_shared<rt::ClassObject>("FakeGame", [s](const rt::ValueList&) {
        ++seen().rootsMade;
        seen().sawHostClass = s->domain()->hasDefinition(kHostOnlyClass);
        if (seen().throwAfterMs >= 0)
            rt::EventLoop::current()->setTimeout(seen().throwAfterMs, [] { throw rt::ScriptError("the horse bolted", 1009); });
        s->onStop([] {
            ++seen().stops;
            if (seen().failOnStop) throw std::runtime_error("the stable door is stuck");
        });
        return rt::Instance{nullptr, std::make_shared<rt::Sprite>()};
    }));
}

// Bundle "test-real-game": the game side's own bridge class and a root that creates the API
// once it is on the stage, says it handles the back key and reports ready at once (or when the
// test says so), noting every event of the bridge as "event:<type>".
class RealGameRoot : public rt::Sprite {
public:
    explicit RealGameRoot(rt::ModuleScope& scope) : scope_(scope) {
        addEventListener(rt::Event::ADDED_TO_STAGE, [this](rt::Event&) { start(); });
    }
    void start() {
        if (started_) return;
        started_ = true;
        ++seen().rootsMade;
        qvgameapi::QVGameAPI::create(shared(), "com.test.realgame");
        qvgameapi::QVGameAPI::setGameHandlesBackButton(true);
        for (const char* type : {qvgameapi::QVGameEvent::CONTAINER_READY, qvgameapi::QVGameEvent::SETTING_PLATFORM,
                                 qvgameapi::QVGameEvent::GAME_PAUSING, qvgameapi::QVGameEvent::GAME_RESUMED,
                                 qvgameapi::QVGameEvent::GAME_QUITTING})
            qvgameapi::QVGameAPI::addEventListener(
                type, qvgameapi::makeListener([](qvgameapi::QVGameEvent& e) { note("event:" + e.type()); }));
        if (seen().realReadyFirst) qvgameapi::QVGameAPI::gameReady();
    }

private:
    [[maybe_unused]] rt::ModuleScope& scope_;
    bool started_ = false;
};

inline void installRealGame(rt::ModuleScope& scope) {
    qvgameapi::registerQVGameAPIClass(scope);
    rt::ModuleScope* s = &scope;
    scope.domain()->define(std::make_shared<rt::ClassObject>("RealGame", [s](const rt::ValueList&) {
        return rt::Instance{nullptr, std::make_shared<RealGameRoot>(*s)};
    }));
}

// Bundle "test-splash": a splash root whose `stop` is noted.
inline void installTestSplash(rt::ModuleScope& scope) {
    scope.domain()->define(std::make_shared<rt::ClassObject>("TestSplash", [](const rt::ValueList&) {
        auto members = std::make_shared<rt::MemberTable>();
        members->method("stop", [](const rt::ValueList&) {
            seen().splashCalls.push_back("stop");
            return rt::Value();
        });
        return rt::Instance{members, std::make_shared<rt::Sprite>()};
    }));
}

inline void registerTestBundles() {
    rt::CodeBundleRegistry::add("test-fake-game", installFakeGame);
    rt::CodeBundleRegistry::add("test-real-game", installRealGame);
    rt::CodeBundleRegistry::add("test-splash", installTestSplash);
}

inline ModuleEntries fakeGame(int frameRate = 24) {
    return {{"module.xml", manifest("FakeGame", "test-fake-game", 1024, 600, frameRate)}};
}
inline ModuleEntries realGame() { return {{"module.xml", manifest("RealGame", "test-real-game")}}; }
inline ModuleEntries splash(int width, int height) {
    return {{"module.xml", manifest("TestSplash", "test-splash", width, height, 30)}};
}

}  // namespace qvgamewrapper::testing
