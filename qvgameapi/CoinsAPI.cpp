/*
 * Forwards each coins operation to the wrapper member of a fixed name, with its arguments in a
 * fixed order. Everything passes through call, and the two queries convert its result to a yes/no
 * or an optional text.
 */
#include "qvgameapi/CoinsAPI.h"

#include "qvgameapi/ApiResult.h"
#include "qvgameapi/QVGameAPIClassState.h"

namespace qvgameapi {

rt::Value CoinsAPI::call(const char* name, rt::ValueList args) {
    // Locking keeps the state alive for the length of the call. Once the state is gone the result
    // is an empty value, so loggedIn gives false and username gives no text.
    auto state = classState_.lock();
    return state ? state->apiCall(name, std::move(args)) : rt::Value();
}

void CoinsAPI::init(const std::string& appId, int32_t gameId) { call("coinsInit", {appId, gameId}); }
bool CoinsAPI::loggedIn() { return asYesNo(call("coinsGetLoggedIn")); }
std::optional<std::string> CoinsAPI::username() { return asText(call("coinsGetUsername")); }

void CoinsAPI::grantCurrency(const std::string& currency, int32_t amount, const std::string& reason,
                             const std::string& trigger, rt::Value onSuccess, rt::Value onFailed) {
    call("coinsGrant", {currency, amount, reason, trigger, std::move(onSuccess), std::move(onFailed)});
}

void CoinsAPI::spendCurrency(const std::string& currency, int32_t amount, const std::string& reason,
                             const std::string& trigger, rt::Value onSuccess, rt::Value onFailed) {
    call("coinsSpend", {currency, amount, reason, trigger, std::move(onSuccess), std::move(onFailed)});
}

}  // namespace qvgameapi
