#pragma once
#include <memory>
#include <string>

#include "adservices/AdNetworkBase.h"
#include "adservices/extensions/VendorFronts.h"

namespace adservices {

// Huale's interstitials, with setting "hua" (presence only). From construction on, for the
// life of the application, the back key is taken before any later listener sees it and Huale
// is told the user quits; Huale's own more-games page becomes the host's Huale page. Huale
// reports nothing, so a request that shows nothing ends there.
class HualeAd final : public AdNetworkBase {
public:
    HualeAd();
    void showAd(const std::string& location) override;

private:
    // The front is opened before the base, so a missing vendor stops construction first.
    explicit HualeAd(std::unique_ptr<extensions::HualeExtension> front);

    // Shared with the key listener and the Huale page, which outlive no application.
    std::shared_ptr<extensions::HualeExtension> huale_;
};

}  // namespace adservices
