// The player services' costs that a player waits for:
//  - the daily-level check every combo start pays: a 1,000-entry list whose tags all match,
//    from a service on 127.0.0.1 (goal: under 50 ms);
//  - the MD5 check and atomic write of a 20 MB downloaded file;
//  - sharing a 1024 x 600 picture: JPEG encoding and the atomic write (goal: under 50 ms).
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <poll.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/ServiceAddresses.h"
#include "runtime/core/Clock.h"
#include "runtime/core/EventLoop.h"
#include "runtime/display/Stage.h"
#include "runtime/graphics/BitmapData.h"
#include "runtime/net/HttpClient.h"
#include "runtime/storage/AppFolders.h"
#include "runtime/storage/FileStore.h"
#include "runtime/storage/Md5.h"
#include "runtime/system/ShareSheet.h"
#include "runtime/system/SystemPorts.h"
#include "services/SharingManager.h"
#include "services/net/DailyLevelUpdater.h"

namespace {

namespace fs = std::filesystem;

constexpr int kEntries = 1000;

// mkdtemp writes the unique name over the six X characters, so the pattern has to be a writable
// string. Each call makes a new folder, which the caller removes.
fs::path scratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "wob-bench-services-XXXXXX").string();
    return ::mkdtemp(pattern.data());
}

void BM_DailyLevelCheckAllMatching(benchmark::State& state) {
    const fs::path folder = scratchFolder();
    auto files = std::make_shared<rt::FileStore>(folder);
    std::string list = "<files>";
    for (int i = 0; i < kEntries; ++i) {
        const std::string name = "level" + std::to_string(i) + ".xml";
        // The tag is the MD5 of the file's name, not of its content. The same value goes into the
        // .md5 file beside the level and into the list, which is what makes the two agree. The
        // size of 8 is the length of the level text.
        const std::string tag = rt::md5Hex(name);
        files->writeText(name, "<level/>");
        files->writeText(name + ".md5", tag);
        list += "<file name=\"" + name + "\" md5=\"" + tag + "\" size=\"8\"/>";
    }
    list += "</files>";

    httplib::Server server;
    // The handler reads the list by reference from the server's thread, so the list must stay
    // unchanged and alive until that thread is joined.
    server.Get("/daily_level/murn/", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(list, "text/xml");
    });
    // Binding comes before the thread starts, so the port is known here and can be put into the
    // service address below.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();

    // Nothing advances this clock, so the frames below all run at the same clock time, while the
    // replies take real time.
    rt::ManualClock clock;
    rt::EventLoop loop(clock);
    rt::EventLoop::setCurrent(&loop);
    rt::HttpClient client(loop);
    rt::HttpClient::setCurrent(&client);
    qvgamewrapper::ServiceAddresses::load("<application><services><gameData>http://127.0.0.1:" + std::to_string(port) +
                                          "</gameData></services></application>");
    auto stage = std::make_shared<rt::Stage>();
    for (auto _ : state) {
        bool done = false;
        // The callback sets a flag local to this pass, and the loop below does not leave the pass
        // until it is set.
        services::DailyLevelUpdater::start(*stage, "murn", [&] { done = true; }, {files, nullptr});
        while (!done) {
            loop.runFrame();
            // With no descriptors and a zero timeout this returns at once: a brief system call
            // between frames that adds no sleep to the measured time.
            if (!done) ::poll(nullptr, 0, 0);
        }
    }
    loop.runFrame();
    qvgamewrapper::ServiceAddresses::reset();
    rt::HttpClient::setCurrent(nullptr);
    rt::EventLoop::setCurrent(nullptr);
    // stop() makes listen_after_bind() return; without it the join would wait forever.
    server.stop();
    thread.join();
    fs::remove_all(folder);
}
BENCHMARK(BM_DailyLevelCheckAllMatching)->Unit(benchmark::kMillisecond);

void BM_Md5AndAtomicWrite20MB(benchmark::State& state) {
    const fs::path folder = scratchFolder();
    rt::FileStore files(folder);
    rt::Bytes data(20u << 20);
    // Fills the 20,971,520 bytes with a repeatable pattern by keeping the low 8 bits of a shifted
    // product; byte 1 is 187.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
    for (auto _ : state) {
        benchmark::DoNotOptimize(rt::md5Hex(data));
        // Every pass writes the same name, so from the second on the file already exists.
        if (!files.writeBytes("big.mod", data)) state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
    fs::remove_all(folder);
}
BENCHMARK(BM_Md5AndAtomicWrite20MB)->Unit(benchmark::kMillisecond);

void BM_ShareImage1024x600(benchmark::State& state) {
    const fs::path folder = scratchFolder();
    // Only the documents folder changes; the other paths are carried over from the current set.
    auto paths = rt::AppFolders::current().paths();
    paths.documents = folder;
    rt::AppFolders::setCurrent(rt::AppFolders(paths));
    qvgamewrapper::ALSettings::loadXML("<application><id>com.example.dressup</id></application>");
    auto sheet = std::make_shared<rt::RecordingShareSheet>();
    rt::SystemPorts::setShareSheet(sheet);
    auto picture = rt::BitmapData::create(1024, 600, false, 0xFF336699);
    // Touches every third row and fifth column, 200 * 205 = 41,000 pixels, so the picture is not
    // one flat colour for the encoder. The largest x * y is 608,940, which fits in 24 bits and
    // leaves the alpha alone.
    for (int y = 0; y < 600; y += 3)
        for (int x = 0; x < 1024; x += 5) picture->setPixel32(x, y, 0xFF000000u | static_cast<uint32_t>(x * y));
    for (auto _ : state) {
        services::SharingManager::shareImage(picture, "My look", "See my outfit!");
        // The sheet is kept for all passes, so its record is emptied to stop it growing with the
        // iterations.
        sheet->shares.clear();
    }
    rt::SystemPorts::reset();
    fs::remove_all(folder);
}
BENCHMARK(BM_ShareImage1024x600)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
