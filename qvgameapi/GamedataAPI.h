#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/dynamic/Value.h"

namespace qvgameapi {

class QVGameAPIClassState;

// The wrapper's game-data service (e-mail sign-up and numbered stats), reached only by calls
// of the wrapper's members by name.
class GamedataAPI {
public:
    explicit GamedataAPI(std::weak_ptr<QVGameAPIClassState> classState) : classState_(std::move(classState)) {}

    void subscribe(const std::string& email, const std::string& name = "", rt::Value onSuccess = rt::Value::null(),
                   rt::Value onFailed = rt::Value::null());
    void logStat(int32_t stat, const std::string& data = "", rt::Value onSuccess = rt::Value::null(),
                 rt::Value onFailed = rt::Value::null());

private:
    std::weak_ptr<QVGameAPIClassState> classState_;
};

}  // namespace qvgameapi
