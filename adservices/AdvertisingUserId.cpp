/*
 * Derives a user id by testing for "limited" and for an empty id first; only an id that is neither
 * passes through unchanged, with fromAdvertisingId true.
 */
#include "adservices/AdvertisingUserId.h"

#include "services/wrappertools/WrapperTools.h"
#include "services/wrappertools/ZEMO.h"

namespace adservices {

AdvertisingUserId advertisingUserId(const std::string& advertisingId) {
    if (advertisingId == "limited")
        return {services::ZEMO::getPackageName() + "::" + services::WrapperTools::localUniqueId(), false};
    if (advertisingId.empty()) return {services::ZEMO::getPackageName() + "::" + services::ZEMO::getZEMO(), false};
    return {advertisingId, true};
}

}  // namespace adservices
