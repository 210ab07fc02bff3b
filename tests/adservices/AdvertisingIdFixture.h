#pragma once
#include <memory>
#include <string>

#include "services/wrappertools/LocalUniqueId.h"
#include "services/wrappertools/WrapperTools.h"
#include "services/wrappertools/ZEMO.h"
#include "tests/adservices/RewardedAdapterFixture.h"

namespace adservices::testing {

inline const char* const kDeviceId = "DEV-5150-ZEMO";
inline const char* const kPackageName = "air.com.quorvane.wobbletonstables";

// Rewarded adapters that wait for the advertising id: the AdMob extension that brings it, the
// device-id extension and a storage folder of their own for the per-install id.
class AdvertisingIdFixture : public RewardedAdapterFixture {
protected:
    AdvertisingIdFixture() {
        services::WrapperTools::reset();
        zemo = runtime.install("com.vnx.zemo", "ZEMOExtension");
        zemo->answer("getZEMO", rt::Value(kDeviceId));
        zemo->answer("getPackageName", rt::Value(kPackageName));
        // Opened afresh, so that it finds the extension installed now.
        services::ZEMO::reset();
        adMob = vendor("ads.admob");
    }
    ~AdvertisingIdFixture() override { services::WrapperTools::reset(); }

    // The AdMob extension reports the advertising id.
    void advertisingId(const std::string& id) {
        adMob->raiseStatus("advertisingIdLoaded", id);
        frames();
    }

    services::testing::TempStorage storage;
    std::shared_ptr<rt::FakeExtension> zemo;
    std::shared_ptr<rt::FakeExtension> adMob;
};

}  // namespace adservices::testing
