#pragma once
#include <memory>
#include <string>

#include "adservices/AdNetworkBase.h"
#include "adservices/extensions/VendorFronts.h"

namespace adservices {

// AdMob's interstitials for the id of setting "adm". Every failure to receive an ad is tracked
// and backs up, whichever request it belongs to. Where AdMob reports no support the adapter
// still joins and still asks it to load; that request counts as a failure to receive an ad.
class AdMobAd final : public AdNetworkBase {
public:
    AdMobAd();
    void showAd(const std::string& location) override;

private:
    // The front is opened before the base, so a missing vendor stops construction first.
    explicit AdMobAd(std::unique_ptr<extensions::AdMobExtension> front);

    // Tracks the failure twice, then asks for a backup.
    void failedToReceiveAd(const std::string& reason);

    std::unique_ptr<extensions::AdMobExtension> adMob_;
    std::string id_;
    bool supported_ = false;
};

}  // namespace adservices
