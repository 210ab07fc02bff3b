/*
 * Sets up push and reacts to the status reports it sends back. The constructor registers onReport,
 * which sorts reports by code; describe parses a notification, writes its debug lines and extracts
 * the link, and openLink hands that link on if the allow list accepts it. Only resuming from a
 * notification and dismissing an alert lead to openLink. A report that cannot be read ends in a
 * debug line.
 */
#include "services/PushNotificationManager.h"

#include <nlohmann/json.hpp>

#include "qvgamewrapper/AppContext.h"
#include "qvgamewrapper/QVGameWrapper.h"
#include "qvgamewrapper/urlHandlers/LinkAllowList.h"

#ifndef WOB_PUSH_APP_ID
#define WOB_PUSH_APP_ID ""
#endif
#ifndef WOB_PUSH_SENDER_NUMBER
#define WOB_PUSH_SENDER_NUMBER ""
#endif

namespace services {

using qvgamewrapper::QVGameWrapper;
namespace urls = qvgamewrapper::urlHandlers;

const char* const PushNotificationManager::APP_ID = WOB_PUSH_APP_ID;
const char* const PushNotificationManager::SENDER_NUMBER = WOB_PUSH_SENDER_NUMBER;
PushNotificationManager* PushNotificationManager::INSTANCE = nullptr;

namespace {
std::shared_ptr<PushNotificationManager>& current() {
    static std::shared_ptr<PushNotificationManager> manager;
    return manager;
}

void debug(const std::string& text) { QVGameWrapper::textDebug(text); }

// A report's JSON; discarded when it is not JSON or longer than the budget.
nlohmann::json readReport(const std::string& level) {
    // The size is tested before parsing, so an oversized report costs no parse: 65536 bytes still
    // pass, 65537 do not. The discarded value fails is_object() just as broken JSON does, so
    // callers need one check for both.
    if (level.size() > PushNotificationManager::kMaxReportBytes) return nlohmann::json(nlohmann::json::value_t::discarded);
    // The last argument turns parse exceptions off.
    return nlohmann::json::parse(level, nullptr, false);
}

// A member as a debug line shows it: texts as they are, anything else as JSON.
std::string shown(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return "null";
    return it->is_string() ? it->get<std::string>() : it->dump();
}
}  // namespace

std::shared_ptr<PushNotificationManager> PushNotificationManager::create() {
    // The new manager is built before the assignment releases the old one, so INSTANCE already
    // points to the new one when the old destructor runs.
    current() = std::make_shared<PushNotificationManager>();
    return current();
}

PushNotificationManager::PushNotificationManager() {
    INSTANCE = this;
    if (!push_.isSupported() || !push_.notificationsAvailable()) {
        debug("Push is not supported or is turned off...");
        // Leaves active_ false, with no status callback and no link handler.
        return;
    }
    push_.init(APP_ID, SENDER_NUMBER);
    active_ = true;
    push_.onStatus([this](const std::string& code, const std::string& level) { onReport(code, level); });
    // Taken once, here: without a context at this moment the manager keeps no handler, and
    // openLink does nothing for its whole life.
    if (QVGameWrapper::ctx) linkHandler_ = QVGameWrapper::ctx->urlHandler;
}

PushNotificationManager::~PushNotificationManager() {
    // The comparison keeps a replaced manager from clearing the pointer to its successor.
    if (INSTANCE == this) INSTANCE = nullptr;
}

void PushNotificationManager::reset() {
    current().reset();
    // Cleared explicitly because another holder of the shared pointer could keep the manager alive
    // past this call.
    INSTANCE = nullptr;
}

void PushNotificationManager::onReport(const std::string& code, const std::string& level) {
    std::string link;
    if (code == "tokenRegistered") {
        // level is deliberately left out of this line, so its content does not reach the debug
        // output.
        debug("Push token registered");
    } else if (code == "registrationFailed") {
        const nlohmann::json error = readReport(level);
        if (!error.is_object()) {
            debug("reg failed: (an unreadable report)");
            return;
        }
        debug("reg failed: " + shown(error, "id") + "=" + shown(error, "message"));
    } else if (code == "foregroundNotification") {
        // A null link means the notification is only described; nothing opens while the player is
        // in the application.
        describe("Push notification in the foreground", level, false, nullptr);
    } else if (code == "resumedFromNotification") {
        if (describe("Resumed from push notification", level, true, &link)) openLink(link);
    } else if (code == "alertDismissed") {
        if (describe("Push alert dismissed", level, false, &link)) openLink(link);
    }
}

bool PushNotificationManager::describe(const std::string& what, const std::string& level, bool withCustom,
                                       std::string* link) {
    const nlohmann::json report = readReport(level);
    if (!report.is_object()) {
        debug(what + ": the notification is not readable, nothing opened");
        return false;
    }
    debug(what + ": raw " + shown(report, "raw") + ", badge " + shown(report, "badge") + ", title " +
          shown(report, "title"));
    auto custom = report.find("custom");
    // A notification without a custom payload is still valid: the result is true and *link stays
    // empty, which openLink ignores.
    if (custom == report.end() || custom->is_null()) return true;
    if (!custom->is_object()) {
        debug(what + ": the custom payload is not an object, nothing opened");
        return false;
    }
    if (withCustom)
        for (auto it = custom->begin(); it != custom->end(); ++it)
            debug(it.key() + ": " + (it->is_string() ? it->get<std::string>() : it->dump()));
    auto found = custom->find("link");
    // A link that is not a string is passed over without failing the report.
    if (link && found != custom->end() && found->is_string()) *link = found->get<std::string>();
    return true;
}

void PushNotificationManager::openLink(const std::string& link) {
    if (link.empty() || !linkHandler_) return;
    const urls::SimpleURL url = urls::SimpleURL::parseString(link);
    // The check gets the link as received, while the handler gets the parsed form. A refusal logs
    // only the protocol, not the whole link.
    if (!urls::LinkAllowList::allows(link, *linkHandler_)) {
        debug("Push link refused:" + url.protocol.value_or(""));
        return;
    }
    linkHandler_->handleURL(url);
}

}  // namespace services
