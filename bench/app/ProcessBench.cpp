// The built executable measured from outside, as a player's machine runs it: each run is a
// child process, and its CPU time and peak resident memory come from wait4.
//  - Start-up: from process start to the first frame of the main menu, headless, the median of
//    several runs. The game module run directly: goal under 120 ms of CPU; the packaged
//    application to the bound game's main menu: goal under 200 ms. The child exits right after
//    that frame, so its exit is counted too.
//  - The shipped game's scripted session (start, every category stepped through, save, load,
//    photo), headless: goal a peak resident memory under 64 MB.
// The main menu's frame is found first, untimed: the earliest frame whose picture is the
// settled main menu's (every earlier frame shows the host's wait, the splash or the preloader).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs per start-up figure; the median is reported.
constexpr int kStartRuns = 9;
// The main menu settles well before these frames: a host wait of one second and a three-second
// splash at 30 frames a second come before the bound game's.
constexpr long kHostedSettledFrame = 200;
constexpr long kModuleSettledFrame = 60;

struct ChildRun {
    bool ok = false;
    double cpuMs = 0;     // user and system time of the child
    double peakRssMB = 0; // its largest resident set
};

// A folder of its own for the runs' data, so the user's is never touched.
const fs::path& scratch() {
    static const fs::path dir = fs::temp_directory_path() / ("wob_bench_process_" + std::to_string(::getpid()));
    return dir;
}

ChildRun runChild(std::vector<std::string> args) {
    fs::create_directories(scratch() / "home");
    args.insert(args.begin(), WOBBLETON_EXE);
    args.push_back("--storage");
    args.push_back((scratch() / "storage").string());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string_view v(*e);
        if (!v.starts_with("XDG_DATA_HOME=") && !v.starts_with("XDG_PICTURES_DIR=")) env.emplace_back(v);
    }
    env.push_back("XDG_DATA_HOME=" + (scratch() / "home").string());
    env.push_back("XDG_PICTURES_DIR=" + (scratch() / "home" / "Pictures").string());
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ChildRun run;
    if (failed != 0) return run;
    int status = 0;
    struct rusage usage {};
    if (::wait4(pid, &status, 0, &usage) != pid) return run;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    run.peakRssMB = usage.ru_maxrss / 1024.0;  // kilobytes on Linux
    return run;
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The last frame's picture after `frames` frames, or none when the run failed.
std::optional<std::string> frameAfter(long frames, const std::vector<std::string>& extra) {
    const fs::path shot = scratch() / "frame.png";
    fs::remove(shot);
    std::vector<std::string> args{"--headless", "--frames", std::to_string(frames), "--screenshot", shot.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    if (!runChild(args).ok || !fs::exists(shot)) return std::nullopt;
    return readFile(shot);
}

// The first frame that shows the settled main menu, or 0 when it cannot be found. The frames
// before it never show that picture, the ones after it always do.
long mainMenuFrame(long settled, const std::vector<std::string>& extra) {
    fs::remove_all(scratch() / "storage");
    const auto menu = frameAfter(settled, extra);
    if (!menu) return 0;
    long low = 1, high = settled;  // the answer lies in [low, high]
    while (low < high) {
        const long mid = (low + high) / 2;
        const auto picture = frameAfter(mid, extra);
        if (!picture) return 0;
        if (*picture == *menu)
            high = mid;
        else
            low = mid + 1;
    }
    return low;
}

void startUp(benchmark::State& state, long settled, const std::vector<std::string>& extra) {
    const long frame = mainMenuFrame(settled, extra);
    if (frame == 0) {
        state.SkipWithError("the main menu never came");
        return;
    }
    std::vector<double> cpu;
    for (auto _ : state) {
        cpu.clear();
        for (int i = 0; i < kStartRuns; ++i) {
            fs::remove_all(scratch() / "storage");
            std::vector<std::string> args{"--headless", "--frames", std::to_string(frame)};
            args.insert(args.end(), extra.begin(), extra.end());
            const ChildRun run = runChild(args);
            if (!run.ok) {
                state.SkipWithError("a run failed");
                return;
            }
            cpu.push_back(run.cpuMs);
        }
    }
    std::sort(cpu.begin(), cpu.end());
    state.counters["child_cpu_ms"] = cpu[cpu.size() / 2];
    state.counters["frames"] = static_cast<double>(frame);
    fs::remove_all(scratch());
}

void BM_ProcessStartToTheGameModulesMainMenu(benchmark::State& state) {
    startUp(state, kModuleSettledFrame, {"--module", std::string(WOB_PACKAGED_DIR) + "/game.mod"});
}
BENCHMARK(BM_ProcessStartToTheGameModulesMainMenu)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ProcessStartToTheHostedGamesMainMenu(benchmark::State& state) {
    startUp(state, kHostedSettledFrame, {});
}
BENCHMARK(BM_ProcessStartToTheHostedGamesMainMenu)->Iterations(1)->Unit(benchmark::kMillisecond);

// The packaged application's session: the start button after the host's wait and the splash,
// each category's next button seven times and its picture once, save, load and a photo.
std::string sessionScript() {
    struct Point {
        int x, y;
    };
    const Point categories[][2] = {
        {{228, 74}, {136, 74}},   {{228, 188}, {136, 188}}, {{228, 302}, {136, 302}},
        {{979, 74}, {888, 74}},   {{979, 188}, {888, 188}}, {{979, 302}, {888, 302}},
    };
    std::string script = "140 click 512 355\n";
    long frame = 155;
    auto click = [&](Point p, long settle) {
        script += std::to_string(frame) + " click " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
        frame += settle;
    };
    for (const auto& [next, picture] : categories) {
        for (int i = 0; i < 7; ++i) click(next, 4);
        click(picture, 4);
    }
    click({824, 416}, 20);  // save
    click({934, 416}, 20);  // load
    click({934, 530}, 30);  // photo
    return script;
}
constexpr long kSessionFrames = 420;

void BM_ScriptedSessionPeakMemory(benchmark::State& state) {
    fs::create_directories(scratch());
    const fs::path input = scratch() / "session.txt";
    std::ofstream(input) << sessionScript();
    ChildRun run;
    for (auto _ : state) {
        fs::remove_all(scratch() / "storage");
        run = runChild({"--headless", "--frames", std::to_string(kSessionFrames), "--input", input.string()});
        if (!run.ok) {
            state.SkipWithError("the session failed");
            return;
        }
    }
    state.counters["peak_rss_MB"] = run.peakRssMB;
    state.counters["child_cpu_ms"] = run.cpuMs;
    fs::remove_all(scratch());
}
BENCHMARK(BM_ScriptedSessionPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
