#pragma once
#include <memory>
#include <string>

#include "adservices/AdNetworkBase.h"
#include "adservices/extensions/VendorFronts.h"

namespace adservices {

// Fuse's interstitials for the game key of setting "fus". Fuse must report its session start
// before a request is put to it; until then requests back up at once. Fuse answers an
// unavailable ad twice (the availability answer and a status report), so an open request flag
// pairs them into one backup.
class FuseBoxAd final : public AdNetworkBase {
public:
    FuseBoxAd();
    void showAd(const std::string& location) override;

    bool isReady = false;      // Fuse has reported its session start
    bool adRequested = false;  // an interstitial was asked for and its outcome is still open

private:
    // The front is opened before the base, so a missing vendor stops construction first.
    explicit FuseBoxAd(std::unique_ptr<extensions::FuseExtension> front);

    void onStatus(const std::string& code, const std::string& level);
    void onAvailability(const std::string& answer);
    void backupCheck();

    std::unique_ptr<extensions::FuseExtension> fuse_;
};

}  // namespace adservices
