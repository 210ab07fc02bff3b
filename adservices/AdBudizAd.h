#pragma once
#include <memory>
#include <string>

#include "adservices/AdNetworkBase.h"
#include "adservices/extensions/VendorFronts.h"

namespace adservices {

// AdBuddiz, set up with setting "adb" (presence only). Every "didFailToShowAd" report asks
// for a backup, whichever request it belongs to.
class AdBudizAd final : public AdNetworkBase {
public:
    AdBudizAd();
    void showAd(const std::string& location) override;

private:
    // The front is opened before the base, so a missing vendor stops construction first.
    explicit AdBudizAd(std::unique_ptr<extensions::AdBuddizExtension> front);

    std::unique_ptr<extensions::AdBuddizExtension> adBuddiz_;
};

}  // namespace adservices
