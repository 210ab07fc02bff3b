#pragma once
#include <memory>
#include <string>

#include "adservices/AdNetworkBase.h"
#include "adservices/extensions/VendorFronts.h"

namespace adservices {

// Heyzap's interstitials, set up with setting "zap" (the publisher key). Every "failed"
// report asks for a backup; a failed fetch is only written down.
class HeyzapAd final : public AdNetworkBase {
public:
    HeyzapAd();
    void showAd(const std::string& location) override;

private:
    // The front is opened before the base, so a missing vendor stops construction first.
    explicit HeyzapAd(std::unique_ptr<extensions::HeyzapExtension> front);

    std::unique_ptr<extensions::HeyzapExtension> heyzap_;
};

}  // namespace adservices
