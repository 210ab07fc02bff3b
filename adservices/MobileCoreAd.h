#pragma once
#include <memory>
#include <string>

#include "adservices/AdNetworkBase.h"
#include "adservices/extensions/VendorFronts.h"

namespace adservices {

// MobileCore's offer wall for the developer hash of setting "mco", and its Stickeez shown at
// the end of a game and hidden at the next state. A status report of level
// "OFFERWALL_SHOW_ERROR" backs up.
class MobileCoreAd final : public AdNetworkBase {
public:
    MobileCoreAd();
    void showAd(const std::string& location) override;
    void receiveGameState(const std::string& gameState) override;

private:
    // The front is opened before the base, so a missing vendor stops construction first.
    explicit MobileCoreAd(std::unique_ptr<extensions::MobileCoreExtension> front);

    std::unique_ptr<extensions::MobileCoreExtension> mobileCore_;
};

}  // namespace adservices
