// The host's start-up work from init on the stage to "Fully Initialized.", on a manual clock
// whose one-second wait passes as frames, with a descriptor that sets every settings key.
// Goal: under 5 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/GameConfig.h"
#include "qvgamewrapper/QVGameWrapper.h"
#include "qvgamewrapper/ServiceAddresses.h"
#include "qvgamewrapper/assets/ActionManager.h"
#include "qvgamewrapper/assets/AssetLibrary.h"
#include "qvgamewrapper/overlays/OverlayManager.h"
#include "qvgamewrapper/seams/IOverlayManager.h"
#include "runtime/core/Clock.h"
#include "runtime/core/EventLoop.h"
#include "runtime/display/Stage.h"
#include "runtime/modules/ApplicationDescriptor.h"
#include "runtime/modules/ModuleScope.h"
#include "runtime/storage/AppFolders.h"
#include "runtime/system/NativeApplication.h"
#include "services/apis/QVGameDataAPI.h"
#include "services/extensions/ReferralExtension.h"
#include "services/tracking/TrackingManager.h"
#include "services/wrappertools/WrapperTools.h"
#include "services/wrappertools/ZEMO.h"

namespace {

namespace fs = std::filesystem;
using qvgamewrapper::QVGameWrapper;

// Each pair becomes one text element whose lang attribute is the key and whose content is the
// value, so the pair wid and 1024 gives an element with lang "wid" holding 1024. Keys and values
// go in unescaped, so a new value must be free of characters that XML reserves, such as an
// ampersand.
std::string everyKey() {
    const std::pair<const char*, const char*> settings[] = {
        {"dbg", "logcat"}, {"ctx", "desktop"}, {"wid", "1024"}, {"hei", "600"}, {"dso", "name,1;other,2"},
        {"clr", "true"}, {"vnx", "customUI,true;successText,Well done"}, {"rat", "5"},
        {"var", "showAdOnMainMenu,true|showQuitButtons,false|notifyChannel,news|channelName,News|font1,Cooper Black"},
        {"gsa", "true"}, {"gas", "true"}, {"loc", "true"}, {"tap", "true"}, {"spl", "false"}, {"dev", "default"},
        {"mod", "single"}, {"stg", "noScale"}, {"qua", "best"}, {"ovr", "promo,top,left;other"}, {"bgc", "0x000000"},
        {"aln", "top"}, {"ads", "1"}, {"cox", "1"}, {"coy", "1"}, {"csc", "true"}, {"dup", "1"}, {"hua", "1"},
        {"not", "news;offers"}, {"ana", "UA-0000000-1"}, {"flr", "FLURRYKEY"},
        {"eml", "name,game;list,news;showEmailAd,false;yLocation,50"}, {"qui", "true"},
        {"lts", "id,42;location,topLeft;timer,120000"}, {"sem", "session"}, {"goo", "best,CgkI"},
        {"agc", "achievements,leaderboards"}, {"ask", "2"}, {"gta", "level_end,game_end"}, {"pmp", "1"},
        {"adm", "unit"}, {"mbr", "appID,mb;rewardText,Coins"}, {"adc", "appID,ac;rewardZone,z"},
        {"hyp", "distributorId,1;propertyId,2"}, {"ssa", "applicationKey,k;currencyCount,5;currencyType,coins"},
        {"aps", "zone"}, {"apn", "id"}, {"loo", "key"}, {"trv", "1"}, {"xpl", "appHandle,h;appSecret,s"},
        {"adb", "1"}, {"fus", "key"}, {"gho", "id"}, {"vun", "id"}, {"lov", "sdk"}, {"cbi", "id"}, {"cbs", "sig"},
        {"zap", "key"}, {"mco", "HASH"},
    };
    // This head ends inside the open description element. The loop below appends to it, and the
    // return closes it and adds the services part.
    std::string xml =
        "<application xmlns=\"http://ns.example/application/3.1\"><id>com.example.bench</id>"
        "<initialWindow><content>wrapper.mod</content><renderMode>cpu</renderMode></initialWindow><description>";
    for (const auto& [key, value] : settings) xml += std::string("<text lang=\"") + key + "\">" + value + "</text>";
    return xml + "</description><services><gameData></gameData></services></application>";
}

// This state is static and outlives a host. The benchmark clears it before each new host, so that
// a pass does not start on what the last one left, and once more after the loop. The descriptor
// and the app folders are not in the list, because they are set once for all passes.
void resetAll() {
    QVGameWrapper::resetStatics();
    qvgamewrapper::ALSettings::reset();
    qvgamewrapper::GameConfig::reset();
    qvgamewrapper::ServiceAddresses::reset();
    services::WrapperTools::reset();
    services::ZEMO::reset();
    services::ReferralExtension::reset();
    services::QVGameDataAPI::reset();
    services::TrackingManager::reset();
    // Start-up registers the overlays of "ovr", which queue their modules.
    qvgamewrapper::overlays::OverlayManager::resetForTesting();
    qvgamewrapper::assets::AssetLibrary::resetForTesting();
    qvgamewrapper::assets::ActionManager::resetForTesting();
    qvgamewrapper::seams::OverlayManagerSeam::reset();
}

void BM_StartupFromInitToFullyInitialized(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / "wob-bench-startup";
    fs::create_directories(dir / "packaged");
    // A copy taken before the folders are replaced, so that the end of the benchmark can put them
    // back.
    const rt::AppFolders saved = rt::AppFolders::current();
    rt::AppFolders::setCurrent(rt::AppFolders({dir / "packaged", dir / "storage", dir / "docs", dir / "pics"}));
    // Set before the loop, so composing the XML is not part of a measured pass.
    rt::ApplicationDescriptor::setCurrent(rt::ApplicationDescriptor(everyKey(), dir / "application.xml"));
    for (auto _ : state) {
        state.PauseTiming();
        resetAll();
        rt::NativeApplication::setInstance(std::make_shared<rt::NativeApplication>());
        // The clock is declared before the loop built on it. Locals are destroyed in reverse
        // order, so the loop goes first.
        rt::ManualClock clock;
        rt::EventLoop loop(clock);
        rt::EventLoop::setCurrent(&loop);
        auto stage = std::make_shared<rt::Stage>();
        stage->setWindowSize(1024, 600);
        stage->attachTo(loop);
        auto host = std::make_shared<QVGameWrapper>();
        state.ResumeTiming();

        stage->addChild(host);
        while (!host->fullyInitialized()) {
            loop.runFrame();
            // The clock moves 33.3 ms a frame without sleeping, so a wait of 1,000 ms takes about
            // 30 frames and the result holds the work of those frames, not the wait. The frame
            // runs before the advance, so the first one still sees the starting time.
            clock.advance(1000.0 / 30);
        }

        state.PauseTiming();
        // Teardown is untimed. The host leaves the stage and this reference to it is dropped, then
        // one more frame runs while the stage and the loop still exist, and only then is the stage
        // detached.
        stage->removeChild(host.get());
        host.reset();
        loop.runFrame();
        stage->detach();
        rt::ModuleScope::releaseNow();
        // The loop is local to this pass, so the current-loop pointer is cleared before it would
        // dangle.
        rt::EventLoop::setCurrent(nullptr);
        state.ResumeTiming();
    }
    // Passes clear the statics only on entry, so the last one's are cleared here.
    resetAll();
    rt::ApplicationDescriptor::reset();
    rt::AppFolders::setCurrent(saved);
    fs::remove_all(dir);
}
BENCHMARK(BM_StartupFromInitToFullyInitialized)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
