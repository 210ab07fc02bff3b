#pragma once
#include "qvgamewrapper/urlHandlers/BaseURLHandler.h"

namespace qvgamewrapper::urlHandlers {

// Counts nothing; links of its own scheme "something" are dropped.
class iOSURLHandler final : public BaseURLHandler {
public:
    static constexpr const char* kScheme = "something";
    std::string_view ownScheme() const override { return kScheme; }

protected:
    bool countsLinks() const override { return false; }
    void handleOwnScheme(const SimpleURL&) override {}
};

}  // namespace qvgamewrapper::urlHandlers
