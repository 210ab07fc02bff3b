#pragma once
#include <memory>
#include <string>

#include "adservices/AdNetworkBase.h"
#include "adservices/extensions/VendorFronts.h"

namespace adservices {

// Chartboost's interstitials, set up with settings "cbi" (the app id) and "cbs" (the app
// signature). Every "didFailToLoadInterstitial" report asks for a backup.
class ChartBoostAd final : public AdNetworkBase {
public:
    ChartBoostAd();
    void showAd(const std::string& location) override;

private:
    // The front is opened before the base, so a missing vendor stops construction first.
    explicit ChartBoostAd(std::unique_ptr<extensions::ChartboostExtension> front);

    std::unique_ptr<extensions::ChartboostExtension> chartboost_;
};

}  // namespace adservices
