#pragma once
#include <memory>
#include <string>

#include "adservices/AdNetworkBase.h"
#include "adservices/extensions/VendorFronts.h"

namespace adservices {

// AppSponsor's interstitial unit for the zone of setting "aps", loaded once at construction.
// A unit that is not ready when asked backs up at once.
class AppSponsorAd final : public AdNetworkBase {
public:
    AppSponsorAd();
    void showAd(const std::string& location) override;

private:
    // The front is opened before the base, so a missing vendor stops construction first.
    explicit AppSponsorAd(std::unique_ptr<extensions::AppSponsorExtension> front);

    std::unique_ptr<extensions::AppSponsorExtension> appSponsor_;
};

}  // namespace adservices
