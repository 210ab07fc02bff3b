#pragma once
#include <optional>
#include <string>

namespace services {

// The front of the publisher's notification poll service. The first construction in the
// process opens the one context and calls "initExtension" on it; a missing extension leaves
// the process without a context (trace "Failed to create extension context.").
class QVNotifyExtension {
public:
    static constexpr const char* EXTENSION_ID = "com.quorvane.qvnotifyservice";
    static constexpr const char* CONTEXT_TYPE = "QVNotifyExtension";
    static constexpr const char* CHANNEL_ERROR = "Channel must be alphanumeric, no spaces, periods, symbols, etc.";
    static constexpr const char* NO_CONTEXT_ERROR = "Extension context not available.";

    QVNotifyExtension();

    // Hands a channel and the store context word (none: null) to the poll service. Throws
    // CHANNEL_ERROR for an empty channel or one with anything but ASCII letters, digits and
    // "_", NO_CONTEXT_ERROR without a context, and the native side's error when the call fails.
    void checkPollService(const std::string& channel, const std::optional<std::string>& context);

    // Whether a channel name passes the check.
    static bool validChannel(const std::string& channel);

    // Forgets the process's context (tests).
    static void reset();
};

}  // namespace services
