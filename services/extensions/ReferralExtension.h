#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace services {

// The install-referral extension: what the store handed over when the application was
// installed, and the device id the game-data service knows the device by. A missing extension
// never makes an operation fail: each gives its fixed fallback value or does nothing.
class ReferralExtension {
public:
    static constexpr const char* EXTENSION_ID = "com.vnx.extensions.referral";
    static constexpr const char* CONTEXT_TYPE = "SampleExtension";

    // The referral data as key/value pairs, in the order the extension gave them.
    using ReferralData = std::vector<std::pair<std::string, std::string>>;

    static void init();
    // Sets the logging flag, then hands it to the extension.
    static void setLoggingEnabled(bool enabled);
    // The referral tag: "" without the extension, "unknown(2)" when the call fails.
    static std::string getReferralTag();
    // The referral data: none without the extension, {transmitted: "false"} when the call
    // fails; the extension's flat list of alternating keys and values otherwise.
    static std::optional<ReferralData> getReferral();
    // The device id: "x0000000-00000000" without the extension, "x100000-00000000" when the
    // call fails or gives no text.
    static std::string getDeviceID();
    // The package name: "unknown(1)" without the extension, "unknown(2)" when the call fails.
    static std::string getPackageName();

    // The in-memory log: lines are added only while logging is enabled.
    static void log(const std::vector<std::string>& values);
    // Drops the oldest lines for good until at most truncateTo remain, then gives the lines
    // joined with line feeds.
    static std::string getLog(size_t truncateTo = 100);

    // Posts the referral data to each destination that has not yet accepted it; nothing
    // without the extension. `context` is the store platform string.
    static void run(const std::string& context = "unknown");

    static constexpr const char* NO_EXTENSION_DEVICE_ID = "x0000000-00000000";
    static constexpr const char* FAILED_DEVICE_ID = "x100000-00000000";
    static constexpr const char* NO_EXTENSION_PACKAGE = "unknown(1)";
    static constexpr const char* FAILED_PACKAGE = "unknown(2)";
    static constexpr const char* FAILED_TAG = "unknown(2)";

    // Whether the extension is installed (its context could be created).
    static bool available();

    // Forgets the extension context, the log and the logging flag (tests).
    static void reset();
};

}  // namespace services
