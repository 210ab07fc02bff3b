/*
 * Declares a thin front for the wrapper's coins members. It holds no login or balance of its own,
 * so each query asks the wrapper again.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "runtime/dynamic/Value.h"

namespace qvgameapi {

class QVGameAPIClassState;

// The wrapper's coins service, reached only by calls of the wrapper's members by name.
class CoinsAPI {
public:
    explicit CoinsAPI(std::weak_ptr<QVGameAPIClassState> classState) : classState_(std::move(classState)) {}

    void init(const std::string& appId, int32_t gameId);
    bool loggedIn();
    std::optional<std::string> username();
    // Callbacks left out are still passed on, as null values, so the wrapper member gets six
    // arguments either way.
    void grantCurrency(const std::string& currency, int32_t amount, const std::string& reason,
                       const std::string& trigger, rt::Value onSuccess = rt::Value::null(),
                       rt::Value onFailed = rt::Value::null());
    void spendCurrency(const std::string& currency, int32_t amount, const std::string& reason,
                       const std::string& trigger, rt::Value onSuccess = rt::Value::null(),
                       rt::Value onFailed = rt::Value::null());

private:
    rt::Value call(const char* name, rt::ValueList args = {});
    // Held weakly so that this object does not keep the shared state alive; each call has to lock
    // it first.
    std::weak_ptr<QVGameAPIClassState> classState_;
};

}  // namespace qvgameapi
