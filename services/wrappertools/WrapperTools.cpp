/*
 * Forwards operations to one extension context held in a shared state and decides what a missing
 * extension or a failing call turns into. Plain calls drop the result, the package and country
 * queries turn a failure into an exception, and the pointer reads fall back to a number. The two
 * init operations that listen keep their handle in the same state, so repeating them adds no
 * second listener. The device id combines a native query, the local id as its fallback and the two
 * checksums.
 */
#include "services/wrappertools/WrapperTools.h"

#include <cstdio>
#include <utility>

#include "runtime/core/Trace.h"
#include "runtime/events/Event.h"
#include "services/wrappertools/Adler.h"
#include "services/wrappertools/CRC32.h"
#include "services/wrappertools/LocalUniqueId.h"
#include "services/wrappertools/NativeFacade.h"

namespace services {

namespace {
// The handles sit beside the facade so that replacing the whole state drops the context and its
// listeners together.
struct State {
    NativeFacade facade{WrapperTools::EXTENSION_ID, WrapperTools::CONTEXT_TYPE};
    rt::ListenerHandle gameCircleListener;
    rt::ListenerHandle chartBoostListener;
};

State& state() {
    static State s;
    return s;
}

NativeFacade& facade() { return state().facade; }

void traceCall(const char* operation) { rt::Trace::trace(std::string("[WrapperTools] Call ") + operation); }

// Calls that do nothing without the extension and swallow a failure; vendor operations say so
// in the trace first.
void plainCall(const char* name, const rt::ValueList& args = {}) { facade().call(name, args); }
// Looks for the context before tracing, so the trace does not announce a call when there is no
// extension to take it.
void tracedCall(const char* name, const rt::ValueList& args = {}) {
    if (!facade().context()) return;
    traceCall(name);
    facade().call(name, args);
}

std::string hex8(uint32_t value) {
    // Eight digits and the terminating zero; the zero padding keeps the width fixed for small
    // values.
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08X", value);
    return buf;
}

// Both sums run over the same bytes: "123456789" gives "CBF43926-091E01DE".
std::string hashed(const std::string& source) {
    CRC32 crc;
    crc.writeString(source);
    return hex8(crc.getValue()) + "-" + hex8(Adler::stringChecksum(source));
}

// The text of a query whose failure reaches the caller.
std::optional<std::string> textOrThrow(const char* name) {
    NativeResult r = facade().call(name);
    // Only a missing extension gives none. A failed call and an answer that is not text both
    // throw, so a caller can tell an absent extension from one that did not deliver.
    if (r.noExtension()) return std::nullopt;
    if (!r.answered()) throw rt::ScriptError(r.error);
    if (const std::string* text = r.text()) return *text;
    throw rt::ScriptError(std::string("The extension call ") + name + " gave no text");
}

double pointerCall(const char* name) {
    NativeResult r = facade().call(name);
    // An answer that is not a number is treated like a failure.
    return r.answered() && r.value.isNumber() ? r.value.toNumber() : -1;
}

// How a status event reads in the debug log.
std::string textForm(const rt::StatusEvent& e) {
    return "[StatusEvent type=\"" + e.type() + "\" code=\"" + e.code + "\" level=\"" + e.level + "\"]";
}
}  // namespace

void WrapperTools::logDebug(const std::string& tag, const std::string& message) {
    plainCall("logDebug", {rt::Value(tag), rt::Value(message)});
}

void WrapperTools::logError(const std::string& tag, const std::string& message) {
    plainCall("logError", {rt::Value(tag), rt::Value(message)});
}

void WrapperTools::makeToast(const std::string& text) { plainCall("makeToast", {rt::Value(text)}); }

void WrapperTools::launchNabiStore(const std::string& appId) { plainCall("launchNabiStore", {rt::Value(appId)}); }

std::string WrapperTools::getDeviceID() {
    NativeResult r = facade().call("getAndroidID");
    // The pointer comes from the value inside r, so r stays a named local until the hash is made.
    const std::string* own = r.text();
    return hashed(own ? *own : localUniqueId());
}

std::string WrapperTools::getAndroidID() {
    rt::Trace::trace("getAndroidID has been deprecated, please use getDeviceID instead.");
    return getDeviceID();
}

std::string WrapperTools::localUniqueId() { return LocalUniqueId::get(); }

std::optional<std::vector<PackageInfo>> WrapperTools::getInstalledPackages() {
    auto text = textOrThrow("getInstalledPackages");
    // None is passed on as none, which keeps "no extension" distinct from an empty list, the
    // result when no row is long enough.
    if (!text) return std::nullopt;
    return PackageInfo::parseList(*text);
}

// Keeps the order of the rows and does not remove duplicates; an exception from the query passes
// through.
std::optional<std::vector<std::string>> WrapperTools::getInstalledPackageIDs() {
    auto packages = getInstalledPackages();
    if (!packages) return std::nullopt;
    std::vector<std::string> ids;
    for (const auto& p : *packages) ids.push_back(p.packageId);
    return ids;
}

// Rows without a label are skipped, so this list can be shorter than the id list, and the same
// index in both need not mean the same package.
std::optional<std::vector<std::string>> WrapperTools::getInstalledPackageLabels() {
    auto packages = getInstalledPackages();
    if (!packages) return std::nullopt;
    std::vector<std::string> labels;
    for (const auto& p : *packages)
        if (p.label && !p.label->empty()) labels.push_back(*p.label);
    return labels;
}

// The fallback replaces only a missing extension; the exceptions of textOrThrow still reach the
// caller.
std::string WrapperTools::getLocaleCountry() { return textOrThrow("getLocaleCountry").value_or(""); }

void WrapperTools::initGameCircle() {
    rt::ExtensionContext* ctx = facade().context();
    if (!ctx) return;
    // The listener is attached before the init call below, so an event raised while that call runs
    // is already heard.
    if (!state().gameCircleListener) {
        state().gameCircleListener = ctx->addEventListener(rt::StatusEvent::STATUS, [](rt::Event& event) {
            static const std::pair<const char*, const char*> kEvents[] = {
                {"qvGameCircleInitError", "GameCircle Init Error Event: "},
                {"qvGameCircleReady", "GameCircle Ready Event: "},
                {"qvScoreSubmitError", "GameCircle Score Submit Error Event: "},
                {"qvScoreSubmit", "GameCircle Score Submit Event: "},
            };
            // The handler is registered for a general event, so it checks the kind before reading
            // the code.
            auto* status = event.as<rt::StatusEvent>();
            if (!status) return;
            // The code must match a table entry exactly. Other codes, such as those of another
            // vendor on the same context, write nothing here.
            for (const auto& [code, text] : kEvents)
                if (status->code == code) logDebug("WrapperToolsLib", text + textForm(*status));
        });
    }
    facade().call("initGameCircle");
}

void WrapperTools::submitGameCircleScore(const std::string& scoreboardId, double score, const std::string& userData) {
    // The score goes through the runtime's own number-to-integer conversion, so the extension
    // receives an integer even though the parameter is a double.
    plainCall("submitGameCircleScore", {rt::Value(scoreboardId), rt::Value(rt::Value(score).toInt()), rt::Value(userData)});
}

void WrapperTools::showGameCircleScoreboard(const std::string& scoreboardId) {
    tracedCall("showGameCircleScoreboard", {rt::Value(scoreboardId)});
}

void WrapperTools::setGameCircleAchievementProgress(const std::string& achievementId, double progress) {
    tracedCall("setGameCircleAchievementProgress", {rt::Value(achievementId), rt::Value(progress)});
}

void WrapperTools::showGameCircleAchievements() { tracedCall("showGameCircleAchievements"); }

void WrapperTools::initPocketChange(const std::string& appId) { tracedCall("initPocketChange", {rt::Value(appId)}); }

void WrapperTools::initPocketChangeInTestMode(const std::string& appId) {
    tracedCall("initPocketChangeInTestMode", {rt::Value(appId)});
}

void WrapperTools::showPocketChangeRewards() { tracedCall("showPocketChangeRewards"); }

void WrapperTools::showPocketChangeShop() { tracedCall("showPocketChangeShop"); }

void WrapperTools::initChartBoost(const std::string& appId, const std::string& appSignature) {
    rt::ExtensionContext* ctx = facade().context();
    if (!ctx) return;
    traceCall("initChartBoost");
    // This handler does not filter by code. Once both vendors are initialised, a
    // "qvGameCircleReady" event is logged twice: here as the bare code under "EVENT", and by the
    // GameCircle handler with its description.
    if (!state().chartBoostListener) {
        state().chartBoostListener = ctx->addEventListener(rt::StatusEvent::STATUS, [](rt::Event& event) {
            if (auto* status = event.as<rt::StatusEvent>()) logDebug("EVENT", status->code);
        });
    }
    facade().call("initChartBoost", {rt::Value(appId), rt::Value(appSignature)});
}

void WrapperTools::chartBoostShowInterstitial(const std::string& name) {
    if (!facade().context()) return;
    traceCall("chartBoostShowInterstitial");
    logDebug("WrapperTools", "chartBoostShowInterstitial");
    rt::ValueList args;
    if (!name.empty()) args.emplace_back(name);
    // The context was found above, so an unanswered call here means the call failed, not that the
    // extension is missing.
    if (!facade().call("chartBoostShowInterstitial", args).answered())
        logDebug("WrapperTools", "chartBoostShowInterstitial Error");
}

void WrapperTools::chartBoostShowMoreApps() { tracedCall("chartBoostShowMoreApps"); }

void WrapperTools::initMouseEvents() { plainCall("initMouseEvents"); }

double WrapperTools::getMouseX() { return pointerCall("getMouseX"); }

double WrapperTools::getMouseY() { return pointerCall("getMouseY"); }

void WrapperTools::reset() {
    state() = State{};
    // The local id lives in a state of its own, so it needs its own reset; that also drops a
    // random source set for tests.
    LocalUniqueId::reset();
}

}  // namespace services
