#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/GameConfig.h"
#include "qvgamewrapper/QVGameWrapper.h"
#include "qvgamewrapper/ServiceAddresses.h"
#include "runtime/core/Clock.h"
#include "runtime/core/EventLoop.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Stage.h"
#include "runtime/extensions/ExtensionRegistry.h"
#include "runtime/extensions/FakeExtension.h"
#include "runtime/modules/ApplicationDescriptor.h"
#include "runtime/storage/AppFolders.h"
#include "runtime/storage/SharedObjectStore.h"
#include "runtime/system/NativeApplication.h"
#include "runtime/system/SystemPorts.h"
#include "services/apis/QVGameDataAPI.h"
#include "services/extensions/ReferralExtension.h"
#include "services/gameservices/GameServicesManager.h"
#include "services/net/DeviceSharedObject.h"
#include "services/tracking/TrackingManager.h"
#include "services/wrappertools/WrapperTools.h"
#include "services/wrappertools/ZEMO.h"

namespace qvgamewrapper::testing {

// One host on a 1024 x 600 stage, on a manual clock, with every process-wide state fresh, empty
// application folders and a fake wrapper-tools extension that records the native log. Every
// debug line (whatever "dbg" says) and every native log line go into one call log, in order.
class StartupFixture : public ::testing::Test {
public:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "wob-startup-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
        savedFolders_ = rt::AppFolders::current();
        rt::AppFolders::setCurrent(rt::AppFolders({root_ / "packaged", root_ / "storage", root_ / "docs", root_ / "pics"}));
        std::filesystem::create_directories(root_ / "packaged");
        rt::EventLoop::setCurrent(&loop);
        rt::NativeApplication::setInstance(std::make_shared<rt::NativeApplication>());
        rt::ExtensionRegistry::instance().clear();
        rt::SystemPorts::reset();
        resetAll();
        nativeLines.clear();
        calls.clear();
        traces.clear();
        clock.set(0);
        stage = std::make_shared<rt::Stage>();
        stage->setWindowSize(1024, 600);
        stage->attachTo(loop);

        tools = rt::FakeExtension::create();
        tools->acceptOnly({services::WrapperTools::CONTEXT_TYPE});
        tools->answer("logDebug", [this](const rt::ValueList& args) {
            std::string tag = args.size() > 0 ? args[0].toText() : "";
            std::string text = args.size() > 1 ? args[1].toText() : "";
            if (tag == QVGameWrapper::kLogTag) nativeLines.push_back(text);
            calls.push_back("native [" + tag + "] " + text);
            return rt::Value();
        });
        tools->install(services::WrapperTools::EXTENSION_ID);
        QVGameWrapper::setDebugObserver([this](const std::string& line) { calls.push_back("debug " + line); });
        // Requests, the controller's start and contained failures join the call log.
        rt::Trace::setTraceSink([this](std::string_view line) {
            traces.emplace_back(line);
            for (const char* prefix : {"[APICall] http", "Loading the game module", "[QVGameWrapper]"})
                if (line.rfind(prefix, 0) == 0) calls.push_back("trace " + std::string(line));
        });
    }

    void TearDown() override {
        rt::Trace::setTraceSink(nullptr);
        if (host && host->parent()) stage->removeChild(host.get());
        host.reset();
        loop.runFrame();
        stage->detach();
        resetAll();
        rt::ExtensionRegistry::instance().clear();
        rt::SystemPorts::reset();
        rt::NativeApplication::setInstance(nullptr);
        rt::EventLoop::setCurrent(nullptr);
        rt::AppFolders::setCurrent(*savedFolders_);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    static void resetAll() {
        QVGameWrapper::resetStatics();
        ALSettings::reset();
        GameConfig::reset();
        ServiceAddresses::reset();
        services::WrapperTools::reset();
        services::ZEMO::reset();
        services::ReferralExtension::reset();
        services::QVGameDataAPI::reset();
        services::TrackingManager::reset();
        rt::ApplicationDescriptor::reset();
        services::DeviceSharedObject::reset();
        services::GameServicesManager::reset();
        // Storage objects open in the folders of the case at hand.
        rt::SharedObjectStore::setCurrent(nullptr);
    }

    // A setting as the descriptor writes it.
    static std::string text(const std::string& key, const std::string& value) {
        return "<text lang=\"" + key + "\">" + value + "</text>";
    }

    // The application descriptor with these settings (description texts) and service addresses.
    void describe(const std::string& settings, const std::string& services = "") {
        rt::ApplicationDescriptor::setCurrent(rt::ApplicationDescriptor(
            "<application><id>com.example.startup</id><initialWindow><renderMode>direct</renderMode>"
            "</initialWindow><description>" +
                settings + "</description><services>" + services + "</services></application>",
            root_ / "application.xml"));
    }
    // Makes the host with these settings and service addresses and puts it on the stage at the
    // clock's current time.
    QVGameWrapper& start(const std::string& settings, const std::string& services = "") {
        describe(settings, services);
        host = std::make_shared<QVGameWrapper>();
        stage->addChild(host);
        return *host;
    }

    // Runs one frame at `ms` on the clock.
    void frameAt(double ms) {
        clock.set(ms);
        loop.runFrame();
    }
    // Start-up from the settings to its end (the one-second wait, then the frame after).
    QVGameWrapper& startAndFinish(const std::string& settings, const std::string& services = "") {
        start(settings, services);
        frameAt(0);
        frameAt(QVGameWrapper::kStartupDelayMs);
        return *host;
    }

    // Puts a file into the packaged folder.
    void package(const std::string& name, const std::string& bytes) {
        std::ofstream(root_ / "packaged" / name, std::ios::binary) << bytes;
    }

    void click(double x, double y) {
        stage->pointerMove(x, y);
        stage->pointerDown(x, y);
        stage->pointerUp(x, y);
    }

    // The lines of the call log that start with `prefix`, without it.
    std::vector<std::string> callsStartingWith(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c.rfind(prefix, 0) == 0) out.push_back(c.substr(prefix.size()));
        return out;
    }
    bool logged(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }

    rt::ManualClock clock;
    rt::EventLoop loop{clock};
    std::shared_ptr<rt::Stage> stage = std::make_shared<rt::Stage>();
    std::shared_ptr<rt::FakeExtension> tools;
    std::shared_ptr<QVGameWrapper> host;
    std::vector<std::string> nativeLines;  // messages logged with the tag "QVGameWrapper"
    std::vector<std::string> calls;
    std::vector<std::string> traces;  // every trace line

private:
    std::filesystem::path root_;
    std::optional<rt::AppFolders> savedFolders_;
};

}  // namespace qvgamewrapper::testing
