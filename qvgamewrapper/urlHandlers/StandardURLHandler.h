#pragma once
#include "qvgamewrapper/urlHandlers/BaseURLHandler.h"

namespace qvgamewrapper::urlHandlers {

// Counts every link (stat 6 with the part after "://") and opens it through the system.
class StandardURLHandler final : public BaseURLHandler {
public:
    std::string_view ownScheme() const override { return {}; }

protected:
    bool countsLinks() const override { return true; }
    void handleOwnScheme(const SimpleURL&) override {}
};

}  // namespace qvgamewrapper::urlHandlers
