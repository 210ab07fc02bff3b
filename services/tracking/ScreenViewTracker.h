#pragma once
#include <string>

namespace services {

// An analytics back-end that counts screen views under a tracking id.
class ScreenViewTracker {
public:
    virtual ~ScreenViewTracker() = default;
    virtual bool supported() const = 0;
    // Builds and sends one screen view of that name with the tracker of that tracking id.
    virtual void sendScreenView(const std::string& trackingId, const std::string& screenName) = 0;
};

// The desktop has no such back-end.
class UnsupportedScreenViewTracker final : public ScreenViewTracker {
public:
    bool supported() const override { return false; }
    void sendScreenView(const std::string&, const std::string&) override {}
};

}  // namespace services
