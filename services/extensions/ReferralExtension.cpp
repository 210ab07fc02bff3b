/*
 * Asks the native extension for referral data through one shared NativeFacade and turns each
 * outcome into a plain value, keeping a missing extension, a failed call and a real answer apart.
 * Separately, it keeps an in-memory log whose flag and lines live in this process. run ties the
 * extension to the network: it initialises the extension and then starts one ReferralTransmitter
 * per destination.
 */
#include "services/extensions/ReferralExtension.h"

#include <deque>

#include "qvgamewrapper/ServiceAddresses.h"
#include "services/net/ReferralTransmitter.h"
#include "services/wrappertools/NativeFacade.h"

namespace services {

namespace {
NativeFacade& facade() {
    static NativeFacade f(ReferralExtension::EXTENSION_ID, ReferralExtension::CONTEXT_TYPE);
    return f;
}

struct Log {
    bool enabled = false;
    std::deque<std::string> lines;
};

Log& logState() {
    static Log l;
    return l;
}

// A text answer, or `failed` when the call failed or gave something else.
std::string textOr(const NativeResult& r, const char* noExtension, const char* failed) {
    // Tested first so that a missing extension gets its own fallback instead of the one for failed
    // calls.
    if (r.noExtension()) return noExtension;
    const std::string* text = r.text();
    return text ? *text : failed;
}
}  // namespace

bool ReferralExtension::available() { return facade().context() != nullptr; }

void ReferralExtension::init() { facade().call("init"); }

void ReferralExtension::setLoggingEnabled(bool enabled) {
    // The flag is kept here too, so log works even when the extension is missing.
    logState().enabled = enabled;
    facade().call("setLogging", {rt::Value(enabled)});
}

std::string ReferralExtension::getReferralTag() {
    NativeResult r = facade().call("getReferralTag");
    if (r.noExtension()) return "";
    if (!r.answered()) return FAILED_TAG;
    // An absent tag comes back as none; the transmitter treats it as the empty text.
    if (r.value.isNone()) return "";
    const std::string* text = r.text();
    // Unlike textOr, an answer of another kind is converted to text, not replaced by the failure
    // value.
    return text ? *text : r.value.toText();
}

std::optional<ReferralExtension::ReferralData> ReferralExtension::getReferral() {
    NativeResult r = facade().call("getReferral");
    if (r.noExtension()) return std::nullopt;
    if (!r.answered()) return ReferralData{{"transmitted", "false"}};
    ReferralData data;
    auto list = r.value.list();
    // An answer that is not a list gives empty data, which callers can tell from nullopt (no
    // extension) and from the transmitted pair (failed call).
    if (!list) return data;
    // Alternating keys and values; a key without a value is left out. A key given twice keeps
    // its place and takes the later value.
    for (size_t i = 0; i + 1 < list->size(); i += 2) {
        // For example, the list a, 1, b, 2, a, 3, c gives a=3, b=2: the second a overwrites the
        // first in place, and c is never read because i + 1 reaches the size of 7.
        const std::string key = (*list)[i].toText();
        const std::string value = (*list)[i + 1].toText();
        bool replaced = false;
        for (auto& [k, v] : data)
            if (k == key) {
                v = value;
                replaced = true;
            }
        if (!replaced) data.emplace_back(key, value);
    }
    return data;
}

std::string ReferralExtension::getDeviceID() {
    return textOr(facade().call("getDeviceID"), NO_EXTENSION_DEVICE_ID, FAILED_DEVICE_ID);
}

std::string ReferralExtension::getPackageName() {
    return textOr(facade().call("getPackageName"), NO_EXTENSION_PACKAGE, FAILED_PACKAGE);
}

void ReferralExtension::log(const std::vector<std::string>& values) {
    Log& l = logState();
    if (!l.enabled) return;
    std::string line;
    // Values are joined with single spaces; an empty list still adds an empty line.
    for (size_t i = 0; i < values.size(); ++i) line += (i ? " " : "") + values[i];
    l.lines.push_back(std::move(line));
}

std::string ReferralExtension::getLog(size_t truncateTo) {
    // Trimming happens only here, so the log grows until it is read; a truncateTo of 0 empties it.
    Log& l = logState();
    while (l.lines.size() > truncateTo) l.lines.pop_front();
    std::string text;
    for (size_t i = 0; i < l.lines.size(); ++i) text += (i ? "\n" : "") + l.lines[i];
    return text;
}

void ReferralExtension::run(const std::string& context) {
    // Creating the context is the test itself, so init and both transmitters run only with a
    // working extension.
    if (!available()) return;
    init();
    using qvgamewrapper::ServiceAddresses;
    ReferralTransmitter::start("vnx", context,
                               ServiceAddresses::get(ServiceAddresses::kGameData), "/api/logInstall", "true");
    ReferralTransmitter::start("appebee", context, ServiceAddresses::get(ServiceAddresses::kAppebee),
                               "/web_services/google_play_notification.php", "", "appebee");
}

void ReferralExtension::reset() {
    // Dropping the context makes the next operation start from a fresh facade state.
    facade().reset();
    logState() = Log{};
}

}  // namespace services
