/*
 * Drives the notification service through one NativeFacade shared by all instances, with a
 * process-wide flag that lets only the first construction initialise it. Calls that fail on the
 * native side surface as std::runtime_error.
 */
#include "services/extensions/QVNotifyExtension.h"

#include <stdexcept>

#include "runtime/core/Trace.h"
#include "runtime/dynamic/Value.h"
#include "services/wrappertools/NativeFacade.h"

namespace services {

namespace {
NativeFacade& facade() {
    static NativeFacade f(QVNotifyExtension::EXTENSION_ID, QVNotifyExtension::CONTEXT_TYPE);
    return f;
}

// Whether the first construction of the process has run.
bool& started() {
    static bool s = false;
    return s;
}

// The native side's error of a call that failed, raised again for the caller.
void raiseFailure(const NativeResult& result) {
    // Only the Failed status throws; any other outcome passes silently.
    if (result.status == NativeResult::Status::Failed) throw std::runtime_error(result.error);
}

bool asciiWordChar(char c) {
    // Plain ASCII ranges keep the test independent of the locale: "news_1" passes, "news.1" does
    // not.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
}  // namespace

QVNotifyExtension::QVNotifyExtension() {
    if (started()) return;
    // Set before the context is tried, so a first construction that fails or throws is not
    // repeated by later ones until reset.
    started() = true;
    if (!facade().context()) {
        rt::Trace::trace("Failed to create extension context.");
        return;
    }
    raiseFailure(facade().call("initExtension"));
}

bool QVNotifyExtension::validChannel(const std::string& channel) {
    if (channel.empty()) return false;
    for (char c : channel)
        if (!asciiWordChar(c)) return false;
    return true;
}

void QVNotifyExtension::checkPollService(const std::string& channel, const std::optional<std::string>& context) {
    // The channel is checked first, so a bad name gives CHANNEL_ERROR even without a context.
    if (!validChannel(channel)) throw std::runtime_error(CHANNEL_ERROR);
    if (!facade().context()) throw std::runtime_error(NO_CONTEXT_ERROR);
    raiseFailure(facade().call("checkPollService", {rt::Value(channel), context ? rt::Value(*context) : rt::Value::null()}));
}

void QVNotifyExtension::reset() {
    facade().reset();
    started() = false;
}

}  // namespace services
