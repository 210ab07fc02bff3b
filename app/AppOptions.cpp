/*
 * Turns the command line into an options record and an error text. Arguments are read from left to
 * right, and an option that needs a value takes the argument after it. The first error ends the
 * parsing and returns the options gathered so far, so a caller must look at the error before using
 * them. A repeated option replaces its earlier value.
 */
#include "app/AppOptions.h"

#include <charconv>

namespace wob {
namespace {

constexpr int kMaxSide = 16384;

// The whole text must be one number: "60" passes, while "", " 60", "+60" and "60x" fail, as does a
// number too large for a long.
bool parseInt(const std::string& s, long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool parseSize(const std::string& s, int& w, int& h) {
    // Splits at the first x of either case: "800X600" gives "800" and "600", while "1x2x3" leaves
    // "2x3" as the height and fails.
    size_t x = s.find_first_of("xX");
    if (x == std::string::npos) return false;
    long lw = 0, lh = 0;
    if (!parseInt(s.substr(0, x), lw) || !parseInt(s.substr(x + 1), lh)) return false;
    // The range is tested while the values are still long, so the casts below lose nothing. The
    // outputs are written only after this, so a rejected size leaves the previous one in place.
    if (lw < 1 || lh < 1 || lw > kMaxSide || lh > kMaxSide) return false;
    w = static_cast<int>(lw);
    h = static_cast<int>(lh);
    return true;
}

}  // namespace

ParsedOptions parseAppOptions(const std::vector<std::string>& args) {
    ParsedOptions r;
    AppOptions& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves the loop index past the value, so it is not read as an option in the next round. A
        // value may look like an option: "--input --verbose" takes "--verbose" as the file name.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                r.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--help" || a == "-h") {
            // Sets a flag without ending the loop, so "--help --bogus" still reports the unknown
            // option.
            o.help = true;
        } else if (a == "--frames") {
            long n = 0;
            if (!value(v)) return r;
            if (!parseInt(v, n) || n < 1) {
                r.error = "--frames needs a whole number of frames above 0, got \"" + v + "\"";
                return r;
            }
            o.frames = n;
        } else if (a == "--size") {
            if (!value(v)) return r;
            if (!parseSize(v, o.width, o.height)) {
                r.error = "--size needs WIDTHxHEIGHT (1 to " + std::to_string(kMaxSide) + " each), got \"" + v + "\"";
                return r;
            }
            // Lets a caller tell a requested 1024x600 from the same size left as the default.
            o.sizeGiven = true;
        } else if (a == "--input") {
            if (!value(o.inputFile)) return r;
        } else if (a == "--screenshot") {
            if (!value(o.screenshotFile)) return r;
        } else if (a == "--storage") {
            if (!value(o.storageDir)) return r;
        } else if (a == "--module") {
            if (!value(o.moduleFile)) return r;
        } else if (a == "--descriptor") {
            if (!value(o.descriptorFile)) return r;
        } else {
            r.error = "unknown option \"" + a + "\"";
            return r;
        }
    }
    return r;
}

ParsedOptions parseAppOptions(int argc, const char* const* argv) {
    std::vector<std::string> args;
    // Starts at 1 to skip the program name; with no further arguments the list is empty and the
    // defaults stand.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parseAppOptions(args);
}

// Written by hand, so a new option or a changed default size has to be entered here as well.
std::string usageText() {
    return "Usage: wobbleton [options]\n"
           "  --headless          run without a window (frames back to back)\n"
           "  --frames N          stop after N frames\n"
           "  --input FILE        scripted input, lines \"<frame> <action> <arguments>\":\n"
           "                      click X Y, down X Y, up X Y, move X Y, key CODE, text TEXT\n"
           "  --screenshot FILE   write the last frame as a PNG picture\n"
           "  --size WxH          initial stage and window size (default 1024x600)\n"
           "  --storage DIR       where the application keeps its data\n"
           "  --module FILE       run this module as the application's root instead of the host\n"
           "  --descriptor FILE   take the settings and service addresses from this\n"
           "                      application descriptor instead of the packaged one\n"
           "  --verbose           write debug and trace output to stderr\n"
           "  --help              show this text\n";
}

}  // namespace wob
