#pragma once
#include <memory>
#include <string>

#include "adservices/AdNetworkBase.h"
#include "adservices/extensions/VendorFronts.h"

namespace adservices {

// AppNext's popup, set up with setting "apn". AppNext reports nothing, so a request that shows
// nothing ends there.
class AppNextAd final : public AdNetworkBase {
public:
    AppNextAd();
    void showAd(const std::string& location) override;

private:
    // The front is opened before the base, so a missing vendor stops construction first.
    explicit AppNextAd(std::unique_ptr<extensions::AppNextExtension> front);

    std::unique_ptr<extensions::AppNextExtension> appNext_;
};

}  // namespace adservices
