#pragma once
#include <string>

namespace services {

// The install-referral extension: what the store handed over when the application was
// installed, and the device id the game-data service knows the device by.
class ReferralExtension {
public:
    static constexpr const char* EXTENSION_ID = "com.vnx.extensions.referral";
    static constexpr const char* CONTEXT_TYPE = "SampleExtension";

    // The device id: "x0000000-00000000" without the extension, "x100000-00000000" when the
    // call fails or gives no text.
    static std::string getDeviceID();

    static constexpr const char* NO_EXTENSION_DEVICE_ID = "x0000000-00000000";
    static constexpr const char* FAILED_DEVICE_ID = "x100000-00000000";

    // Forgets the extension context (tests).
    static void reset();
};

}  // namespace services
