#include "services/wrappertools/AndroidOS.h"

#include <optional>

#include "services/wrappertools/NativeFacade.h"

namespace services {

namespace {
NativeFacade& facade() {
    static NativeFacade f(AndroidOS::EXTENSION_ID, AndroidOS::CONTEXT_TYPE);
    return f;
}

// The one guarded call: the call's result, or none without the extension or on failure.
std::optional<rt::Value> guardedCall(const char* name, const std::string& argument) {
    NativeResult r = facade().call(name, {rt::Value(argument)});
    if (!r.answered()) return std::nullopt;
    return r.value;
}
}  // namespace

void AndroidOS::launchViewIntent(const std::string& url) { guardedCall("launchViewIntent", url); }
void AndroidOS::logDebug(const std::string& text) { guardedCall("logDebug", text); }
void AndroidOS::logError(const std::string& text) { guardedCall("logError", text); }
void AndroidOS::makeToast(const std::string& text) { guardedCall("makeToast", text); }

void AndroidOS::reset() { facade().reset(); }

}  // namespace services
