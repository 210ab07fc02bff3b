/*
 * Passes each operation on as one call of ServiceFront; init alone uses callQuietly, since its
 * argument is the key that must stay out of traces.
 */
#include "services/extensions/LootsieExtension.h"

namespace services {

void LootsieExtension::init(const std::optional<std::string>& key) {
    callQuietly("initFunctionKey", {key ? rt::Value(*key) : rt::Value::null()});
}

void LootsieExtension::awardAchievement(const std::string& achievementId, const std::string& positionId) {
    call("showAchievementFunctionKey", {achievementId, positionId});
}

void LootsieExtension::showWebView() { call("showWebViewFunctionKey"); }

}  // namespace services
