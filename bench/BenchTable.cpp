// Reads the JSON results the benchmarks wrote into one folder and prints each figure that was
// measured beside its goal: ratios of our drawing to pixman doing the same in the same run, the
// dressing screen's cost per frame and per output pixel, the whole program's start-up CPU, an idle
// window's cost per frame and the scripted session's peak memory, headless and in a window on a
// software display. A benchmark run several times counts by the median of its runs.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each benchmark's CPU time in nanoseconds per iteration, and its counters, by full name and by
// the results file (the benchmark binary) it came from. A benchmark run several times is
// represented by the median of its runs; one run once, by itself. Two binaries may hold a
// benchmark of the same name: a row names the binary it reads, or takes the first by file name.
struct Results {
    std::map<std::string, std::map<std::string, nlohmann::json>> entries;  // name, then binary

    const nlohmann::json* find(const std::string& name, const std::string& from) const {
        auto it = entries.find(name);
        if (it == entries.end()) return nullptr;
        if (from.empty()) return &it->second.begin()->second;
        auto in = it->second.find(from);
        return in == it->second.end() ? nullptr : &in->second;
    }
    std::optional<double> time(const std::string& name, const std::string& from = "") const;
    std::optional<double> counter(const std::string& name, const std::string& key, const std::string& from = "") const {
        const nlohmann::json* e = find(name, from);
        if (!e || !e->contains(key) || !(*e)[key].is_number()) return std::nullopt;
        return (*e)[key].get<double>();
    }
};

double toNanos(double value, const std::string& unit) {
    if (unit == "us") return value * 1e3;
    if (unit == "ms") return value * 1e6;
    if (unit == "s") return value * 1e9;
    return value;
}

std::optional<double> Results::time(const std::string& name, const std::string& from) const {
    const nlohmann::json* e = find(name, from);
    if (!e || !e->contains("cpu_time") || !(*e)["cpu_time"].is_number()) return std::nullopt;
    return toNanos((*e)["cpu_time"].get<double>(), e->value("time_unit", "ns"));
}

// A benchmark repeated by its own setting is named "BM_X/repeats:5"; the table knows it as "BM_X".
std::string withoutRepeats(std::string name) {
    const auto at = name.find("/repeats:");
    if (at == std::string::npos) return name;
    auto end = at + 9;
    while (end < name.size() && name[end] >= '0' && name[end] <= '9') ++end;
    return name.erase(at, end - at);
}

// Google Benchmark writes a figure that is not a number (the spread of a counter that is always
// zero, say) as a bare NaN or Infinity, which JSON has no word for; those become null.
std::string withoutBareNonNumbers(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            out += c;
            if (c == '\\' && i + 1 < text.size())
                out += text[++i];
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') inString = true;
        const size_t at = i + (c == '-' ? 1 : 0);
        if (text.compare(at, 3, "NaN") == 0 || text.compare(at, 8, "Infinity") == 0) {
            out += "null";
            i = at + (text[at] == 'N' ? 3 : 8) - 1;
            continue;
        }
        out += c;
    }
    return out;
}

// Result files larger than this are not benchmark output.
constexpr std::uintmax_t kMaxResultBytes = 16u << 20;

Results load(const fs::path& dir) {
    std::vector<fs::path> files;
    for (const auto& file : fs::directory_iterator(dir)) {
        if (file.path().extension() != ".json") continue;
        if (file.file_size() > kMaxResultBytes) {
            std::cerr << "benchtable: " << file.path().string() << " is larger than "
                      << (kMaxResultBytes >> 20) << " MB, too large for benchmark output; skipped\n";
            continue;
        }
        files.push_back(file.path());
    }
    std::sort(files.begin(), files.end());
    Results r;
    for (const auto& path : files) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        auto doc = nlohmann::json::parse(withoutBareNonNumbers(text.str()), nullptr, false);
        if (doc.is_discarded() || !doc.contains("benchmarks") || !doc["benchmarks"].is_array()) {
            std::cerr << "benchtable: " << path.string() << " is not benchmark output\n";
            continue;
        }
        const std::string binary = path.stem().string();
        std::map<std::string, nlohmann::json> medians, runs;
        for (const auto& b : doc["benchmarks"]) {
            if (!b.is_object() || !b.contains("name") || !b["name"].is_string() || !b.contains("cpu_time")) continue;
            const std::string type = b.value("run_type", "iteration");
            if (type == "aggregate") {
                // Repeated runs: "BM_X_median" and the like, named after the runs' "BM_X".
                if (b.value("aggregate_name", "") == "median" && b.contains("run_name") && b["run_name"].is_string())
                    medians[withoutRepeats(b["run_name"].get<std::string>())] = b;
            } else if (type == "iteration") {
                runs.emplace(withoutRepeats(b["name"].get<std::string>()), b);  // the first run when there are several
            }
        }
        for (auto& [name, median] : medians) runs[name] = std::move(median);
        for (auto& [name, entry] : runs) r.entries[name][binary] = std::move(entry);
    }
    return r;
}

void row(const std::string& figure, const std::optional<double>& value, const char* format, const std::string& goal,
         std::optional<bool> holds) {
    if (!value) return;
    char text[64];
    std::snprintf(text, sizeof text, format, *value);
    std::printf("%-58s %12s  %-12s %s\n", figure.c_str(), text, goal.c_str(),
                !holds ? "-" : *holds ? "yes" : "NO");
}

void ratioRow(const Results& r, const std::string& figure, const std::string& ours, const std::string& theirs,
              double goal) {
    auto a = r.time(ours), b = r.time(theirs);
    if (!a || !b || *b <= 0) return;
    const double ratio = *a / *b;
    char g[32];
    std::snprintf(g, sizeof g, "<= %.1f", goal);
    row(figure, ratio, "%.2f x", g, ratio <= goal);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || !fs::is_directory(argv[1])) {
        std::cerr << "usage: benchtable RESULTS_FOLDER\n";
        return 2;
    }
    const Results r = load(argv[1]);
    std::printf("\n%-58s %12s  %-12s %s\n", "figure", "value", "goal", "holds");
    ratioRow(r, "smoothed scaled drawing / pixman bilinear", "BM_DrawScaledOntoOpaque/1/0",
             "BM_PixmanScaledOntoOpaque/1/0", 1.5);
    ratioRow(r, "smoothed scaled drawing, solid layer / pixman bilinear", "BM_DrawScaledOntoOpaque/1/1",
             "BM_PixmanScaledOntoOpaque/1/1", 1.5);
    ratioRow(r, "smoothed rotated drawing / pixman bilinear", "BM_DrawRotatedOntoOpaque/1",
             "BM_PixmanRotatedOntoOpaque/1", 1.5);
    ratioRow(r, "rotated drawing / pixman nearest", "BM_DrawRotatedOntoOpaque/0", "BM_PixmanRotatedOntoOpaque/0", 1.5);
    ratioRow(r, "source over onto a transparent picture / pixman OVER", "BM_CopyPixelsMergeOntoTransparent",
             "BM_PixmanOverOntoTransparent", 2.0);
    ratioRow(r, "full-stage vector rectangle / fill", "BM_GraphicsRectOntoOpaque/0", "BM_FillRect", 2.0);
    // Each size's cost per output pixel against the design size's, the first row.
    std::optional<double> basePerPixel;
    for (auto [w, h] : {std::pair{1024, 600}, {1100, 600}, {1280, 760}, {2048, 1200}}) {
        const std::string size = std::to_string(w) + " x " + std::to_string(h);
        auto t = r.time("BM_DressingScreenFrameWithAChange/" + std::to_string(w) + "/" + std::to_string(h));
        if (!t) continue;
        const double perPixel = *t / (double(w) * double(h));
        row("dressing screen, a change every frame, " + size + " (ms)", *t / 1e6, "%.3f", "", std::nullopt);
        row("  the same per output pixel (ns)", perPixel, "%.2f", "", std::nullopt);
        if (w == 1024)
            basePerPixel = perPixel;
        else if (basePerPixel)
            row("  per output pixel / at 1024 x 600", perPixel / *basePerPixel, "%.2f x", "<= 1.3",
                perPixel / *basePerPixel <= 1.3);
    }
    if (auto t = r.time("BM_DressingScreenUnchangedFrame"))
        row("dressing screen, unchanged frame (ms)", *t / 1e6, "%.3f", "", std::nullopt);
    if (auto ms = r.counter("BM_ProcessStartToTheGameModulesMainMenu/iterations:1", "child_cpu_ms"))
        row("process start to the game module's main menu, CPU (ms)", *ms, "%.1f", "< 120", *ms < 120);
    if (auto ms = r.counter("BM_ProcessStartToTheHostedGamesMainMenu/iterations:1", "child_cpu_ms"))
        row("process start to the hosted game's main menu, CPU (ms)", *ms, "%.1f", "< 200", *ms < 200);
    for (const char* name : {"BM_RunToTheBoundGamesMainMenu/process_time", "BM_RunToTheBoundGamesMainMenu"})
        if (auto t = r.time(name)) {
            row("  the same in a running process, CPU (ms)", *t / 1e6, "%.1f", "< 200", *t / 1e6 < 200);
            break;
        }
    if (auto idle = r.time("BM_IdleWindowFrame")) {
        row("idle window, CPU per frame, SDL dummy video (us)", *idle / 1e3, "%.3f", "", std::nullopt);
        ratioRow(r, "idle window / the same window shown every frame", "BM_IdleWindowFrame",
                 "BM_IdleWindowFrameExposedEveryFrame", 0.1);
    }
    if (auto idle = r.time("BM_IdleFurtherWindowWhileTheGameAnimates")) {
        row("idle console window, game animating, CPU per frame (us)", *idle / 1e3, "%.3f", "",
            std::nullopt);
        ratioRow(r, "  the same / the console changing every frame", "BM_IdleFurtherWindowWhileTheGameAnimates",
                 "BM_FurtherWindowChangingEveryFrame", 0.1);
    }
    if (auto mb = r.counter("BM_ScriptedSessionPeakMemory/iterations:1", "peak_rss_MB", "bench_process"))
        row("scripted session, peak resident memory headless (MB)", *mb, "%.1f", "< 64", *mb < 64);
    // Ten idle seconds in a window on a software display, against a tenth of what the same run
    // used before windows were shown only on change (measured the same way on this machine:
    // 4080 ms for the game module, 6620 ms for the packaged application).
    if (auto ms = r.counter("BM_WindowedGameModuleIdleTenSeconds/iterations:1", "idle_cpu_ms"))
        row("game module, ten idle seconds in a window, CPU (ms)", *ms, "%.0f", "< 408", *ms < 408);
    if (auto ms = r.counter("BM_WindowedHostedGameIdleTenSeconds/iterations:1", "idle_cpu_ms"))
        row("hosted game, ten idle seconds in a window, CPU (ms)", *ms, "%.0f", "< 662", *ms < 662);
    if (auto mb = r.counter("BM_WindowedScriptedSessionPeakMemory/iterations:1", "peak_rss_MB"))
        row("scripted session, peak resident memory in a window (MB)", *mb, "%.1f", "< 100", *mb < 100);
    return 0;
}
