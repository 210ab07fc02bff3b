#include "services/extensions/QVNotifyExtension.h"

#include <memory>
#include <stdexcept>

#include "runtime/core/Trace.h"
#include "runtime/dynamic/Value.h"
#include "runtime/extensions/ExtensionContext.h"

namespace services {

namespace {
struct ProcessContext {
    bool created = false;
    std::shared_ptr<rt::ExtensionContext> context;
};

ProcessContext& process() {
    static ProcessContext p;
    return p;
}

bool asciiWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
}  // namespace

QVNotifyExtension::QVNotifyExtension() {
    ProcessContext& p = process();
    if (p.created) return;
    p.created = true;
    p.context = rt::ExtensionContext::create(EXTENSION_ID, CONTEXT_TYPE);
    if (!p.context) {
        rt::Trace::trace("Failed to create extension context.");
        return;
    }
    p.context->call("initExtension");
}

bool QVNotifyExtension::validChannel(const std::string& channel) {
    if (channel.empty()) return false;
    for (char c : channel)
        if (!asciiWordChar(c)) return false;
    return true;
}

void QVNotifyExtension::checkPollService(const std::string& channel, const std::optional<std::string>& context) {
    if (!validChannel(channel)) throw std::runtime_error(CHANNEL_ERROR);
    const std::shared_ptr<rt::ExtensionContext>& ctx = process().context;
    if (!ctx) throw std::runtime_error(NO_CONTEXT_ERROR);
    ctx->call("checkPollService", channel, context ? rt::Value(*context) : rt::Value::null());
}

void QVNotifyExtension::reset() { process() = {}; }

}  // namespace services
