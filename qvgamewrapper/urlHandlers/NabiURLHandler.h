#pragma once
#include "qvgamewrapper/urlHandlers/BaseURLHandler.h"

namespace qvgamewrapper::urlHandlers {

// Counts every link; "nabidetails://PACKAGE" opens the package's page in the Nabi store.
class NabiURLHandler final : public BaseURLHandler {
public:
    static constexpr const char* kScheme = "nabidetails";
    std::string_view ownScheme() const override { return kScheme; }

protected:
    bool countsLinks() const override { return true; }
    void handleOwnScheme(const SimpleURL& url) override;
};

}  // namespace qvgamewrapper::urlHandlers
