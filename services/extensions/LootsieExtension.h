#pragma once
#include <optional>
#include <string>

#include "services/extensions/ServiceFront.h"

namespace services {

// The Lootsie rewards extension: three calls, no events, no answers. Without the extension
// every call does nothing. The Lootsie key never reaches a debug or trace line.
class LootsieExtension final : public ServiceFront {
public:
    static constexpr const char* EXTENSION_ID = "com.vnx.LootsieExtension";

    LootsieExtension() : ServiceFront(EXTENSION_ID) {}

    // An absent key is passed on as null.
    void init(const std::optional<std::string>& key);
    void awardAchievement(const std::string& achievementId, const std::string& positionId = "");
    void showWebView();
};

}  // namespace services
