#pragma once
#include <memory>

#include "adservices/extensions/VendorFronts.h"

namespace adservices {

// Brings up the IQzone Postitial package, which then runs by itself with the application's
// activation and deactivation. It shows no ads on request, so it has no network name and joins
// no manager. The running package is kept for the life of the application.
class MoPubPostitialAd final {
public:
    MoPubPostitialAd();

    // Starts the package once and keeps it (start-up keeps no reference of its own); throws
    // when the package is missing.
    static void start();
    // Lets the running package go (tests).
    static void reset();

private:
    extensions::IQzoneExtension postitial_;
};

}  // namespace adservices
