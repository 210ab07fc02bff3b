#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "qvgamewrapper/ApiProxy.h"
#include "qvgamewrapper/AppController.h"
#include "qvgamewrapper/GameWrapper.h"
#include "qvgamewrapper/QVGameWrapper.h"
#include "qvgamewrapper/WrapperAPI.h"
#include "runtime/dynamic/ClassObject.h"
#include "runtime/extensions/FakeExtension.h"
#include "services/gameservices/GameServicesManager.h"
#include "tests/qvgamewrapper/startup/StartupFixture.h"

namespace services::testing {

using Strings = std::vector<std::string>;

// The host started from chosen settings on a 1024 x 600 headless stage and a manual clock, with
// fake extensions installed before start-up, and its game host bound to a small fake game whose
// bridge class records every message the host sends it.
class HostedServices : public qvgamewrapper::testing::StartupFixture {
protected:
    // A fake under `id`, installed before start().
    std::shared_ptr<rt::FakeExtension> fake(const std::string& id) {
        auto f = rt::FakeExtension::create();
        f->install(id);
        return f;
    }

    // Start-up with these settings ("key" -> value) to its end, then the fake game is bound.
    void startWith(const std::map<std::string, std::string>& values) {
        std::string settings;
        for (const auto& [key, value] : values) settings += text(key, value);
        startAndFinish(settings);
        ASSERT_TRUE(qvgamewrapper::QVGameWrapper::appController);
        auto bridge = std::make_shared<rt::ClassObject>("com.test.FakeBridge");
        bridge->method("__onContainerMessage", [this](const rt::ValueList& args) {
            if (!args.empty()) messages.push_back(args[0].toText());
            return rt::Value();
        });
        game().apiProxy = std::make_shared<qvgamewrapper::ApiProxy>(bridge, rt::Value());
    }

    qvgamewrapper::GameWrapper& game() { return qvgamewrapper::QVGameWrapper::appController->gameWrapper(); }
    qvgamewrapper::WrapperAPI& api() { return game().wrapperAPI(); }
    IGameServicesAPI& services() { return *GameServicesManager::getInstance(); }

    // A report of a fake service, delivered on the next frame.
    void report(rt::FakeExtension& service, const std::string& code, const std::string& level = "") {
        service.raiseStatus(code, level);
        loop.runFrame();
    }

    // The calls a fake received, as "name" or "name(arg,arg)", in order.
    static Strings callsOf(const rt::FakeExtension& service) {
        Strings out;
        for (const auto& call : service.calls()) {
            std::string line = call.name;
            if (!call.args.empty()) {
                line += "(";
                for (size_t i = 0; i < call.args.size(); ++i)
                    line += (i ? "," : "") + (call.args[i].isNull() ? std::string("null") : call.args[i].toText());
                line += ")";
            }
            out.push_back(line);
        }
        return out;
    }
    // The calls made after `from` earlier calls.
    static Strings callsSince(const rt::FakeExtension& service, size_t from) {
        Strings all = callsOf(service);
        return Strings(all.begin() + static_cast<long>(std::min(from, all.size())), all.end());
    }

    Strings debugLines() const { return callsStartingWith("debug "); }
    bool debugged(const std::string& line) const { return logged("debug " + line); }
    int debugCount(const std::string& line) const {
        int n = 0;
        for (const auto& c : calls) n += c == "debug " + line;
        return n;
    }
    // The display objects on the stage, bottom to top.
    std::vector<rt::DisplayObject*> stageChildren() const {
        std::vector<rt::DisplayObject*> out;
        for (int i = 0; i < stage->numChildren(); ++i) out.push_back(stage->getChildAt(i).get());
        return out;
    }

    Strings messages;  // what the host sent the fake game, in order
};

}  // namespace services::testing
