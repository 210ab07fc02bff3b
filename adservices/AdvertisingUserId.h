#pragma once
#include <string>

namespace adservices {

// The user id a rewarded network knows the player by, from the system advertising id.
struct AdvertisingUserId {
    std::string userId;
    bool fromAdvertisingId = false;  // the advertising id itself is used
};

// Any advertising id is used as it comes, except:
//   - none (""): the package name, "::" and the device id;
//   - "limited", the player's opt-out of ad tracking: the package name, "::" and this
//     installation's own id, so that no device id stands in for the id the player withheld.
AdvertisingUserId advertisingUserId(const std::string& advertisingId);

}  // namespace adservices
