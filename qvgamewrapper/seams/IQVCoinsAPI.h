#pragma once
#include <cstdint>
#include <string>

#include "qvgamewrapper/seams/Seam.h"
#include "runtime/dynamic/Value.h"

namespace qvgamewrapper::seams {

// The client of the publisher's coins service, as the game host's by-name members use it.
// Callbacks are the game's function values (or none); the client calls them with the reply.
class IQVCoinsAPI {
public:
    virtual ~IQVCoinsAPI() = default;
    virtual void getCurrencySchemas() = 0;
    virtual void loginFromDevice(const std::string& deviceId, int32_t gameId) = 0;
    // Called with the login reply after each successful login; none removes it.
    virtual void setOnAuth(rt::NativeFunction onAuth) = 0;
    virtual bool loggedIn() const = 0;
    virtual std::string username() const = 0;
    virtual void grantCurrency(const std::string& currency, int32_t amount, const std::string& reason,
                               const std::string& trigger, const rt::Value& onSuccess, const rt::Value& onFailure) = 0;
    virtual void spendCurrency(const std::string& currency, int32_t amount, const std::string& reason,
                               const std::string& trigger, const rt::Value& onSuccess, const rt::Value& onFailure) = 0;
    virtual void grantAppInstall(const std::string& appId) = 0;
};

using QVCoinsAPISeam = Seam<IQVCoinsAPI>;

}  // namespace qvgamewrapper::seams
