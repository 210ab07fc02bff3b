// The built executable measured from outside, as a player's machine runs it: each run is a
// child process, and its CPU time and peak resident memory come from wait4.
//  - Start-up: from process start to the first frame of the main menu, headless, the median of
//    several runs. The game module run directly: goal under 120 ms of CPU; the packaged
//    application to the bound game's main menu: goal under 200 ms. The child exits right after
//    that frame, so its exit is counted too.
//  - The shipped game's scripted session (start, every category stepped through, save, load,
//    photo), headless: goal a peak resident memory under 64 MB.
//  - In a window on a software display (Xvfb, started for these runs on a display it picks
//    itself and stopped at the end; the rows are skipped with a message when there is none):
//    ten idle seconds on the main menu, the game module run directly and the packaged
//    application, CPU of the child read from /proc before and after; and the scripted session
//    played in the window, goal a peak resident memory under 100 MB.
// The main menu's frame is found first, untimed: the earliest frame whose picture is the
// settled main menu's (every earlier frame shows the host's wait, the splash or the preloader).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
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

// Starts the built executable with `args`; `display` names the X display of a windowed run
// (empty: as the environment has it). Returns the child's id, 0 when it could not start.
pid_t spawnChild(std::vector<std::string> args, const std::string& display = {}) {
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
        if (v.starts_with("XDG_DATA_HOME=") || v.starts_with("XDG_PICTURES_DIR=")) continue;
        if (!display.empty() && (v.starts_with("DISPLAY=") || v.starts_with("WAYLAND_DISPLAY=") ||
                                 v.starts_with("SDL_VIDEODRIVER=")))
            continue;
        env.emplace_back(v);
    }
    env.push_back("XDG_DATA_HOME=" + (scratch() / "home").string());
    env.push_back("XDG_PICTURES_DIR=" + (scratch() / "home" / "Pictures").string());
    if (!display.empty()) env.push_back("DISPLAY=" + display);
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
    return failed == 0 ? pid : 0;
}

// Waits for the child to end: its CPU time and peak memory from wait4, ok when it exited with 0.
ChildRun waitChild(pid_t pid) {
    ChildRun run;
    int status = 0;
    struct rusage usage {};
    if (pid <= 0 || ::wait4(pid, &status, 0, &usage) != pid) return run;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    run.peakRssMB = usage.ru_maxrss / 1024.0;  // kilobytes on Linux
    return run;
}

ChildRun runChild(std::vector<std::string> args, const std::string& display = {}) {
    return waitChild(spawnChild(std::move(args), display));
}

// The CPU time (user and system, all threads) a running child has used so far, or none once it
// has ended.
std::optional<double> cpuSoFarMs(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name in parentheses may hold spaces: the fields are counted after it.
    const auto close = text.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::istringstream fields(text.substr(close + 1));
    std::string state, field;
    fields >> state;
    if (state == "Z" || state == "X") return std::nullopt;
    // Fields 14 and 15 of the line (utime, stime) are the 12th and 13th after the name.
    double ticks = 0;
    for (int i = 2; i <= 13 && fields >> field; ++i)
        if (i >= 12) ticks += std::stod(field);
    if (!fields) return std::nullopt;
    return ticks * 1000.0 / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// A software display for the windowed runs: Xvfb from PATH, on the first free display it finds
// itself (-displayfd), for as long as the benchmark program runs.
class SoftwareDisplay {
public:
    static SoftwareDisplay& instance() {
        static SoftwareDisplay display;
        return display;
    }
    // ":N", or empty when there is none; then why() says why.
    const std::string& name() const { return name_; }
    const std::string& why() const { return why_; }

    ~SoftwareDisplay() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }

private:
    // How long Xvfb may take to say it is ready.
    static constexpr int kReadyTimeoutMs = 10000;

    SoftwareDisplay() {
        const std::string xvfb = onPath("Xvfb");
        if (xvfb.empty()) {
            why_ = "no software display: Xvfb is not on PATH";
            return;
        }
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            why_ = "no software display: no pipe for Xvfb";
            return;
        }
        // The write end goes to the child as descriptor 3; a copy above it is free to be moved.
        const int writeEnd = ::fcntl(fds[1], F_DUPFD_CLOEXEC, 10);
        ::close(fds[1]);
        std::vector<std::string> args{xvfb, "-displayfd", "3", "-screen", "0", "1280x800x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, writeEnd, 3);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int failed = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(writeEnd);
        if (failed != 0) {
            pid_ = 0;
            ::close(fds[0]);
            why_ = "no software display: Xvfb could not be started";
            return;
        }
        // Xvfb writes its display number and a line end once it takes connections.
        std::string number;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReadyTimeoutMs);
        while (number.find('\n') == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd p{fds[0], POLLIN, 0};
            if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
            char buffer[16];
            const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
            if (n <= 0) break;
            number.append(buffer, static_cast<size_t>(n));
        }
        ::close(fds[0]);
        number.erase(std::remove_if(number.begin(), number.end(), [](char c) { return c < '0' || c > '9'; }),
                     number.end());
        if (number.empty()) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
            pid_ = 0;
            why_ = "no software display: Xvfb did not come up";
            return;
        }
        name_ = ":" + number;
    }

    static std::string onPath(const std::string& program) {
        const char* path = std::getenv("PATH");
        std::istringstream dirs(path ? path : "");
        std::string dir;
        while (std::getline(dirs, dir, ':')) {
            if (dir.empty()) continue;
            const fs::path candidate = fs::path(dir) / program;
            if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
        }
        return {};
    }

    pid_t pid_ = 0;
    std::string name_;
    std::string why_;
};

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

// The scripted session from a fresh storage folder: its peak memory and CPU. `args` picks the
// headless or windowed run; `display` is the software display a windowed run shows on.
void scriptedSession(benchmark::State& state, std::vector<std::string> args, const std::string& display,
                     const char* failure) {
    fs::create_directories(scratch());
    const fs::path input = scratch() / "session.txt";
    std::ofstream(input) << sessionScript();
    args.insert(args.end(), {"--frames", std::to_string(kSessionFrames), "--input", input.string()});
    ChildRun run;
    for (auto _ : state) {
        fs::remove_all(scratch() / "storage");
        run = runChild(args, display);
        if (!run.ok) {
            state.SkipWithError(failure);
            return;
        }
    }
    state.counters["peak_rss_MB"] = run.peakRssMB;
    state.counters["child_cpu_ms"] = run.cpuMs;
    fs::remove_all(scratch());
}

void BM_ScriptedSessionPeakMemory(benchmark::State& state) {
    scriptedSession(state, {"--headless"}, "", "the session failed");
}
BENCHMARK(BM_ScriptedSessionPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// Real time a windowed run is given to reach its main menu before the idle seconds are counted
// (the module's menu comes after about half a second, the bound game's after the host's wait and
// the splash, about four and a half).
constexpr auto kModuleSettle = std::chrono::seconds(4);
constexpr auto kHostedSettle = std::chrono::seconds(8);
constexpr auto kIdle = std::chrono::seconds(10);

// A windowed run sitting on its main menu: the CPU it uses in ten seconds of doing nothing.
void idleWindow(benchmark::State& state, std::chrono::seconds settle, const std::vector<std::string>& extra) {
    const SoftwareDisplay& display = SoftwareDisplay::instance();
    if (display.name().empty()) {
        state.SkipWithError(display.why().c_str());
        return;
    }
    double idleMs = 0;
    for (auto _ : state) {
        fs::remove_all(scratch() / "storage");
        const pid_t pid = spawnChild(extra, display.name());
        if (pid == 0) {
            state.SkipWithError("the windowed run could not start");
            return;
        }
        std::this_thread::sleep_for(settle);
        const auto before = cpuSoFarMs(pid);
        std::this_thread::sleep_for(kIdle);
        const auto after = cpuSoFarMs(pid);
        ::kill(pid, SIGTERM);
        waitChild(pid);
        if (!before || !after) {
            state.SkipWithError("the windowed run ended before its idle seconds were over");
            return;
        }
        idleMs = *after - *before;
    }
    state.counters["idle_cpu_ms"] = idleMs;
    fs::remove_all(scratch());
}

void BM_WindowedGameModuleIdleTenSeconds(benchmark::State& state) {
    idleWindow(state, kModuleSettle, {"--module", std::string(WOB_PACKAGED_DIR) + "/game.mod"});
}
BENCHMARK(BM_WindowedGameModuleIdleTenSeconds)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_WindowedHostedGameIdleTenSeconds(benchmark::State& state) { idleWindow(state, kHostedSettle, {}); }
BENCHMARK(BM_WindowedHostedGameIdleTenSeconds)->Iterations(1)->Unit(benchmark::kMillisecond);

// The scripted session played in a window on the software display, at the window's own pace.
void BM_WindowedScriptedSessionPeakMemory(benchmark::State& state) {
    const SoftwareDisplay& display = SoftwareDisplay::instance();
    if (display.name().empty()) {
        state.SkipWithError(display.why().c_str());
        return;
    }
    scriptedSession(state, {}, display.name(), "the windowed session failed");
}
BENCHMARK(BM_WindowedScriptedSessionPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
