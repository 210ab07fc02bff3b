/*
 * Answers two text queries and forwards log values through one shared facade, whose context lasts
 * until reset.
 */
#include "services/wrappertools/ZEMO.h"

#include "services/wrappertools/NativeFacade.h"

namespace services {

namespace {
NativeFacade& facade() {
    static NativeFacade f(ZEMO::EXTENSION_ID, ZEMO::CONTEXT_TYPE);
    return f;
}

std::string textCall(const char* name) {
    NativeResult r = facade().call(name);
    // Checked first because text() is null in this case too; after it, null means a failure or an
    // answer that is not text.
    if (r.noExtension()) return "unknown";
    const std::string* text = r.text();
    return text ? *text : std::string();
}
}  // namespace

std::string ZEMO::getZEMO() { return textCall("getZEMO"); }

std::string ZEMO::getPackageName() { return textCall("getPackageName"); }

void ZEMO::logcat(const rt::ValueList& values) { facade().call("log", values); }

void ZEMO::reset() { facade().reset(); }

}  // namespace services
