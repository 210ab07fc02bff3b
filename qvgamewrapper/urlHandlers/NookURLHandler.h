#pragma once
#include "qvgamewrapper/urlHandlers/BaseURLHandler.h"

namespace qvgamewrapper::urlHandlers {

// Counts every link; "nookdetails://ID" shows product ID in the Nook shop.
class NookURLHandler final : public BaseURLHandler {
public:
    static constexpr const char* kScheme = "nookdetails";
    std::string_view ownScheme() const override { return kScheme; }

protected:
    bool countsLinks() const override { return true; }
    void handleOwnScheme(const SimpleURL& url) override;
};

}  // namespace qvgamewrapper::urlHandlers
