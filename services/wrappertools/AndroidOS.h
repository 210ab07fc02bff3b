#pragma once
#include <string>

namespace services {

// The OS extension: system intents, the native log and on-screen notices. Every operation does
// nothing without the extension, and a failing call is swallowed.
class AndroidOS {
public:
    static constexpr const char* EXTENSION_ID = "com.quorvane.android";
    static constexpr const char* CONTEXT_TYPE = "OSExtension";

    // Asks the system to open the address with a view intent.
    static void launchViewIntent(const std::string& url);
    static void logDebug(const std::string& text);
    static void logError(const std::string& text);
    static void makeToast(const std::string& text);

    // Forgets the extension context (tests).
    static void reset();
};

}  // namespace services
