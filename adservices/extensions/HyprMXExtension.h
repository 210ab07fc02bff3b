#pragma once
#include <memory>
#include <string>

#include "runtime/events/EventDispatcher.h"
#include "runtime/extensions/ExtensionContext.h"

namespace rt {
class NativeApplication;
}

namespace adservices::extensions {

// HyprMX's offers. The native side answers a preparation with a status report; the outcome of
// a shown offer comes back as the first argument of the application's next launch. Both reach
// listeners as plain events of the types below.
class HyprMXExtension final : public rt::EventDispatcher {
public:
    static constexpr const char* EXTENSION_ID = "com.vnx.HyprMX";

    static constexpr const char* EVENT_OFFER_AVAILABLE = "offersAvailable";
    static constexpr const char* EVENT_NO_OFFERS_AVAILABLE = "noOffersAvailable";
    static constexpr const char* EVENT_ERROR = "error";
    static constexpr const char* EVENT_NO_CONTENT_AVAILABLE = "onNoContentAvailable";
    static constexpr const char* EVENT_OFFER_CANCELLED = "onOfferCancelled";
    static constexpr const char* EVENT_OFFER_COMPLETED = "onOfferCompleted";
    static constexpr const char* EVENT_USER_OPTED_OUT = "onUserOptedOut";

    // Throws "com.vnx.HyprMX is not installed" when the extension is missing.
    HyprMXExtension();
    ~HyprMXExtension() override;

    void init(const std::string& distributorId, const std::string& propertyId);
    void overrideUserId(const std::string& userId);
    void prepare();
    void show();

private:
    void onStatusEvent(const std::string& code);
    void onInvoke(const rt::ValueList& arguments);

    std::shared_ptr<rt::ExtensionContext> context_;
    std::weak_ptr<rt::NativeApplication> application_;
    rt::ListenerHandle invokeListener_;
};

}  // namespace adservices::extensions
