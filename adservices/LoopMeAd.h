#pragma once
#include <memory>
#include <string>

#include "adservices/AdNetworkBase.h"
#include "adservices/extensions/VendorFronts.h"

namespace adservices {

// LoopMe's interstitial for the app key of setting "loo", loaded once at construction. It
// goes by the name "appnext", so the weights and analytics of that name cover both networks.
// An interstitial that is not ready when asked backs up at once.
class LoopMeAd final : public AdNetworkBase {
public:
    LoopMeAd();
    void showAd(const std::string& location) override;

private:
    // The front is opened before the base, so a missing vendor stops construction first.
    explicit LoopMeAd(std::unique_ptr<extensions::LoopMeExtension> front);

    std::unique_ptr<extensions::LoopMeExtension> loopMe_;
};

}  // namespace adservices
