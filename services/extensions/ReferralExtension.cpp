#include "services/extensions/ReferralExtension.h"

#include "services/wrappertools/NativeFacade.h"

namespace services {

namespace {
NativeFacade& facade() {
    static NativeFacade f(ReferralExtension::EXTENSION_ID, ReferralExtension::CONTEXT_TYPE);
    return f;
}
}  // namespace

std::string ReferralExtension::getDeviceID() {
    NativeResult r = facade().call("getDeviceID");
    if (r.noExtension()) return NO_EXTENSION_DEVICE_ID;
    const std::string* text = r.text();
    return text ? *text : FAILED_DEVICE_ID;
}

void ReferralExtension::reset() { facade().reset(); }

}  // namespace services
