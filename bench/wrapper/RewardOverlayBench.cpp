// The three landscape reward overlays built from their packaged module files, as the host does
// when its rewarded-video manager starts: each file found through FileStorage, read and opened
// as an archive, its clip document read with its pictures decoded, and its display tree made
// (goal: under 20 ms for the three together).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "qvgamewrapper/FileStorage.h"
#include "runtime/clips/ClipBundle.h"
#include "runtime/core/Clock.h"
#include "runtime/core/EventLoop.h"
#include "runtime/display/Stage.h"
#include "runtime/modules/Loader.h"
#include "runtime/storage/AppFolders.h"

namespace {

namespace fs = std::filesystem;

const char* const kOverlays[] = {"rewardFailure-l.mod", "rewardSuccess-l.mod", "brandOptIn-l.mod"};

void BM_BuildTheThreeLandscapeRewardOverlays(benchmark::State& state) {
    const fs::path scratch = fs::temp_directory_path() / "wob-bench-rewards";
    fs::create_directories(scratch / "storage");
    rt::AppFolders::setCurrent(rt::AppFolders({WOB_PACKAGED_DIR, scratch / "storage", scratch / "docs", scratch / "pics"}));
    rt::ClipBundle::registerBundle();
    rt::ManualClock clock;
    rt::EventLoop loop(clock);
    rt::EventLoop::setCurrent(&loop);
    auto stage = std::make_shared<rt::Stage>();
    stage->attachTo(loop);

    for (auto _ : state) {
        std::vector<std::shared_ptr<rt::Loader>> loaders;
        int complete = 0;
        for (const char* name : kOverlays) {
            auto loader = std::make_shared<rt::Loader>();
            loader->contentLoaderInfo()->addEventListener(rt::Event::COMPLETE, [&complete](rt::Event&) { ++complete; });
            loader->load(qvgamewrapper::FileStorage::getFilePath(name));
            loaders.push_back(loader);
        }
        // The file is read and the tree made on the next frame; completion comes one frame later.
        loop.runFrame();
        loop.runFrame();
        if (complete != 3) {
            state.SkipWithError("a reward overlay's module did not load");
            break;
        }
        state.PauseTiming();
        for (auto& loader : loaders) loader->unloadAndStop();
        loaders.clear();
        loop.runFrame();  // the stopped loads are released
        state.ResumeTiming();
    }

    stage->detach();
    rt::EventLoop::setCurrent(nullptr);
    std::error_code ec;
    fs::remove_all(scratch, ec);
}
BENCHMARK(BM_BuildTheThreeLandscapeRewardOverlays)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
