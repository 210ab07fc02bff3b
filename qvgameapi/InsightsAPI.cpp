/*
 * Turns each A/B-test request into a call of a wrapper member by name, with text arguments in the
 * order given. Answers come back as dynamic values, which asYesNo and asText convert.
 */
#include "qvgameapi/InsightsAPI.h"

#include "qvgameapi/ApiResult.h"
#include "qvgameapi/QVGameAPIClassState.h"

namespace qvgameapi {

rt::Value InsightsAPI::call(const char* name, rt::ValueList args) {
    // The locked pointer keeps the state alive for the whole call; once the state is released, the
    // result is an empty value.
    auto state = classState_.lock();
    return state ? state->apiCall(name, std::move(args)) : rt::Value();
}

void InsightsAPI::init(const std::string& first, const std::string& second) { call("insightsInit", {first, second}); }
void InsightsAPI::loadAB(const std::string& test) { call("insightsLoadAB", {test}); }
void InsightsAPI::recordEvent(const std::string& event) { call("insightsEvent", {event}); }
bool InsightsAPI::isABLoaded(const std::string& test) { return asYesNo(call("insightsIsABLoaded", {test})); }

std::optional<std::string> InsightsAPI::getABVariable(const std::string& test, const std::string& variable,
                                                      const std::string& fallback) {
    return asText(call("insightsGetABVariable", {test, variable, fallback}));
}

}  // namespace qvgameapi
