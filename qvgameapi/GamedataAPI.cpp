/*
 * Passes sign-ups and stats to the wrapper by member name, callbacks last.
 */
#include "qvgameapi/GamedataAPI.h"

#include "qvgameapi/QVGameAPIClassState.h"

namespace qvgameapi {

void GamedataAPI::subscribe(const std::string& email, const std::string& name, rt::Value onSuccess,
                            rt::Value onFailed) {
    // If the class state is gone the request is dropped, and neither callback is handed on or
    // called.
    if (auto state = classState_.lock())
        state->apiCall("gamedataSubscribeEmail", {email, name, std::move(onSuccess), std::move(onFailed)});
}

void GamedataAPI::logStat(int32_t stat, const std::string& data, rt::Value onSuccess, rt::Value onFailed) {
    if (auto state = classState_.lock())
        state->apiCall("gamedataLogStat", {stat, data, std::move(onSuccess), std::move(onFailed)});
}

}  // namespace qvgameapi
