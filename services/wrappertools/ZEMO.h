#pragma once
#include <string>

#include "runtime/dynamic/Value.h"

namespace services {

// The device-id extension: the device id and package name the publisher's services know the
// device by.
class ZEMO {
public:
    static constexpr const char* EXTENSION_ID = "com.vnx.zemo";
    static constexpr const char* CONTEXT_TYPE = "ZEMOExtension";

    // The device id: "unknown" without the extension, "" when the call fails.
    static std::string getZEMO();
    // The application's package name: "unknown" without the extension, "" when the call fails.
    static std::string getPackageName();
    // Hands the values to the extension's log; nothing without it, failures ignored.
    static void logcat(const rt::ValueList& values);

    // Forgets the extension context (tests).
    static void reset();
};

}  // namespace services
