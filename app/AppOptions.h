#pragma once
#include <optional>
#include <string>
#include <vector>

namespace wob {

// What the command line asked for.
struct AppOptions {
    bool headless = false;
    bool verbose = false;
    bool help = false;
    std::optional<long> frames;  // stop after this many frames
    std::string inputFile;       // scripted input
    std::string screenshotFile;  // PNG of the last frame
    int width = 1024;            // initial stage and window size
    int height = 600;
    bool sizeGiven = false;      // --size was given: it wins over the size the root asks for
    std::string storageDir;      // where the application keeps its data
    std::string moduleFile;      // the module to run as the application's root
    std::string descriptorFile;  // settings and service addresses instead of the packaged ones
};

// The outcome of reading the command line: the options, or a message saying what is wrong.
struct ParsedOptions {
    AppOptions options;
    std::string error;
    bool ok() const { return error.empty(); }
};

ParsedOptions parseAppOptions(const std::vector<std::string>& args);
ParsedOptions parseAppOptions(int argc, const char* const* argv);
std::string usageText();

}  // namespace wob
