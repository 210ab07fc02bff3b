#pragma once
#include <memory>
#include <string>

#include "adservices/AdNetworkBase.h"
#include "adservices/extensions/VendorFronts.h"

namespace adservices {

// Xplode's promotions, set up with the sub-keys "appHandle" and "appSecret" of setting "xpl":
// the interstitial breakpoint for ads and the more-games breakpoint. Xplode reports no
// failure, so a request that shows nothing ends there.
class XplodeAd final : public AdNetworkBase {
public:
    XplodeAd();
    void showAd(const std::string& location) override;
    bool isSupportsMoreGames() override { return true; }
    void showMoreGames() override;

private:
    // The front is opened before the base, so a missing vendor stops construction first.
    explicit XplodeAd(std::unique_ptr<extensions::XplodeExtension> front);

    std::unique_ptr<extensions::XplodeExtension> xplode_;
};

}  // namespace adservices
