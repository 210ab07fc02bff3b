#pragma once
#include <memory>
#include <string>

#include "adservices/AdNetworkBase.h"
#include "adservices/extensions/VendorFronts.h"

namespace adservices {

// GameHouse's interstitials for the app id of setting "gho". It joins the manager only where
// GameHouse reports support. Any presentation result but "Presented" backs up at once.
class GameHouseAd final : public AdNetworkBase {
public:
    GameHouseAd();
    void showAd(const std::string& location) override;

private:
    // The front is opened before the base, so a missing vendor stops construction first.
    explicit GameHouseAd(std::unique_ptr<extensions::GameHouseExtension> front);

    std::unique_ptr<extensions::GameHouseExtension> gameHouse_;
};

}  // namespace adservices
