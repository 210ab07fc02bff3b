#pragma once
#include "qvgamewrapper/urlHandlers/BaseURLHandler.h"

namespace qvgamewrapper::urlHandlers {

// Counts nothing; an "appplace" link goes whole, scheme included, to the system's view intent.
class SnappCloudURLHandler final : public BaseURLHandler {
public:
    static constexpr const char* kScheme = "appplace";
    std::string_view ownScheme() const override { return kScheme; }

protected:
    bool countsLinks() const override { return false; }
    void handleOwnScheme(const SimpleURL& url) override;
};

}  // namespace qvgamewrapper::urlHandlers
