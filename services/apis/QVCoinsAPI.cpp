/*
 * Logs a device in to the coins service and mirrors the replies in one process-wide State that the
 * getters read. Login comes first: its reply supplies the auth hash and device id that later calls
 * send as credentials, and then starts the balance and app list requests. Before login, transfers,
 * balance requests and install grants do nothing; only the currency schemas can be fetched without
 * it. Requests go through send(), which checks a reply's shape where a check is given, so that
 * handlers can index into it directly.
 */
#include "services/apis/QVCoinsAPI.h"

#include <algorithm>
#include <memory>

#include "qvgamewrapper/ServiceAddresses.h"
#include "qvgamewrapper/seams/IQVCoinsAPI.h"
#include "runtime/core/Trace.h"
#include "runtime/dynamic/Value.h"
#include "runtime/storage/ValueJson.h"
#include "services/net/APICall.h"
#include "services/wrappertools/WrapperTools.h"

namespace services {

using json = nlohmann::json;

namespace {
// Everything the client remembers lives here, so reset() can clear it by assigning a fresh State;
// a new field is covered without further code.
struct State {
    bool loggedIn = false;
    std::string auth;
    std::string username;
    std::string deviceId;
    json userObject;
    // Keyed by currency id, while the schemas below are keyed by currency name, so a key of one
    // map need not exist in the other. The amounts stay JSON numbers, whole or fractional as they
    // came.
    std::map<std::string, json> balance;
    std::map<std::string, json> currencies;
    // No value means that no app list has arrived yet; an empty list means that the service
    // reported no apps. grantAppInstall depends on the difference.
    std::optional<std::vector<std::string>> apps;
    QVCoinsAPI::Handler onAuth;
    QVCoinsAPI::Notice onBalanceChange;
    QVCoinsAPI::Notice onAppsChange;
    // An install grant asked for before the first app list; sent once that list arrives.
    std::optional<std::string> heldInstall;
};

State& state() {
    static State s;
    return s;
}

void trace(const std::string& text) { rt::Trace::trace(text); }

std::string errorText(const json& details) {
    if (!details.is_object() || !details.contains("error")) return "";
    const json& e = details["error"];
    // An error that is not text is written out as JSON: {"error": {"code": 5}} gives {"code":5}.
    // The replace handler substitutes invalid UTF-8, where the default would throw.
    return e.is_string() ? e.get<std::string>() : e.dump(-1, ' ', false, json::error_handler_t::replace);
}

// A text or a number as text (ids may come either way); none for anything else.
std::optional<std::string> idText(const json& j) {
    if (j.is_string()) return j.get<std::string>();
    // The number 7 and the text "7" give the same id, so they meet under one map key. A fractional
    // number such as 7.0 is no integer and gives none.
    if (j.is_number_integer()) return std::to_string(j.get<int64_t>());
    return std::nullopt;
}

// Has the same "error" member that errorText looks for, so failure handlers treat a misshapen
// reply like any other error.
const json kInvalid = {{"error", QVCoinsAPI::INVALID_REPLY}};

// Sends one call. `reads` says whether a reply is of the kind the call reads; one that is not
// goes to the error callback as "invalid reply".
void send(const std::string& call, std::vector<APIField> fields, QVCoinsAPI::Handler onSuccess,
          QVCoinsAPI::Handler onError, std::function<bool(const json&)> reads = nullptr) {
    auto request = std::make_shared<APICall>();
    request->nullErrorIsSuccess = true;
    request->notJsonError = QVCoinsAPI::INVALID_REPLY;
    if (onError) request->onError = onError;
    // Taken after the caller's handler may have been put in, so a reply of the wrong kind reaches
    // that handler, or the request's own default when the caller gave none.
    QVCoinsAPI::Handler failure = request->onError;
    // The closure copies the handlers and not the request itself, which would make the request own
    // itself and never be freed.
    request->onSuccess = [onSuccess, failure, reads](const json& reply) {
        if (reads && !reads(reply)) {
            if (failure) failure(kInvalid);
            return;
        }
        if (onSuccess) onSuccess(reply);
    };
    request->send(qvgamewrapper::ServiceAddresses::get(qvgamewrapper::ServiceAddresses::kCoins), call, fields);
}

std::vector<APIField> credentials() {
    // Read anew for each call, so requests made after another login carry the new values.
    const State& s = state();
    return {{"device", s.deviceId, true}, {"auth", s.auth, true}};
}

bool isList(const json& j) { return j.is_array(); }

// Merges into the known balances: a currency missing from the entries keeps its last amount. The
// entries must be an array, which the callers' reply checks ensure.
void updateBalance(const json& entries) {
    State& s = state();
    for (const json& entry : entries) {
        // The contains test has to come before the index, since reading a missing key from a const
        // JSON object is undefined behaviour.
        std::optional<std::string> id = entry.is_object() && entry.contains("currency_id")
                                            ? idText(entry["currency_id"]) : std::nullopt;
        if (!id || !entry.contains("amount") || !entry["amount"].is_number()) {
            trace("[QVCoinsAPI] Skipped a balance entry without a currency id and an amount");
            continue;
        }
        s.balance[*id] = entry["amount"];
        trace(*id + " : " + entry["amount"].dump());
    }
    // Called once after all entries are in, so a listener sees the finished balances. It is called
    // even when every entry was skipped.
    if (s.onBalanceChange) s.onBalanceChange();
}

void replaceApps(const json& entries) {
    State& s = state();
    std::vector<std::string> ids;
    for (const json& entry : entries) {
        std::optional<std::string> id = entry.is_object() && entry.contains("app_id") ? idText(entry["app_id"])
                                                                                     : std::nullopt;
        if (!id) {
            trace("[QVCoinsAPI] Skipped an app entry without an app id");
            continue;
        }
        ids.push_back(*id);
    }
    // The new list replaces the old one whole, and only once it is complete, so an app absent from
    // the reply no longer counts as installed.
    s.apps = std::move(ids);
    if (s.onAppsChange) s.onAppsChange();
}

bool isInstalled(const std::string& appId) {
    const auto& apps = state().apps;
    // Also false while no list has arrived, so a caller that must tell "not installed" from "not
    // known" has to look at apps as well.
    return apps && std::find(apps->begin(), apps->end(), appId) != apps->end();
}

void sendInstallGrant(const std::string& appId) {
    // The reply holds both the new app list and the balance, so no further request follows. The
    // check passed last makes sure both are arrays before the handler reads them.
    send("grantAppInstall", [&] {
             auto f = credentials();
             f.push_back({"app_id", appId});
             f.push_back({"game_id", std::to_string(QVCoinsAPI::gameId())});
             return f;
         }(),
         [](const json& reply) {
             trace("App install! " + reply.dump(-1, ' ', false, json::error_handler_t::replace));
             replaceApps(reply["apps"]);
             updateBalance(reply["balance"]);
         },
         nullptr,
         [](const json& r) { return r.is_object() && r.contains("apps") && r["apps"].is_array() && r.contains("balance") &&
                                    r["balance"].is_array(); });
}

void transfer(const char* call, const std::string& currency, int32_t amount, const std::string& reason,
              const std::string& trigger, QVCoinsAPI::Handler successCallback, QVCoinsAPI::Handler failedCallback) {
    // Returns without calling either callback, so a caller waiting for an answer must check
    // loggedIn() first.
    if (!state().loggedIn) return;
    auto fields = credentials();
    fields.push_back({"currency", currency});
    fields.push_back({"amount", std::to_string(amount)});
    fields.push_back({"reason", reason});
    fields.push_back({"trigger", trigger});
    fields.push_back({"game_id", std::to_string(QVCoinsAPI::gameId())});
    send(
        call, std::move(fields),
        [successCallback](const json& reply) {
            trace("Succesful Transfer");
            // The amount is not added or subtracted locally; the service is asked for the new
            // balance, after a failure as well. The callback cannot count on balance() holding the
            // new figures yet.
            QVCoinsAPI::requestBalance();
            if (successCallback) successCallback(reply);
        },
        [failedCallback](const json& error) {
            trace("Transfer Error " + errorText(error));
            QVCoinsAPI::requestBalance();
            if (failedCallback) failedCallback(error);
        });
}

// The game's function value as a handler of the reply; none for a value that is no function.
QVCoinsAPI::Handler gameCallback(const rt::Value& callback) {
    if (!callback.isFunction()) return nullptr;
    return [callback](const json& reply) {
        // The reply is wrapped in an object, written as text and read back as a runtime value, so
        // a bare list or number passes through the same object reader. If the reading fails, the
        // game's function is still called, with null.
        auto holder = rt::ValueJson::read(json{{"reply", reply}}.dump());
        callback({holder ? (*holder)->get("reply") : rt::Value::null()});
    };
}

// The client as the host's coins members reach it.
class SeamEntry final : public qvgamewrapper::seams::IQVCoinsAPI {
public:
    void getCurrencySchemas() override { QVCoinsAPI::getCurrencySchemas(); }
    void loginFromDevice(const std::string& deviceId, int32_t gameId) override {
        QVCoinsAPI::loginFromDevice(deviceId, gameId);
    }
    void setOnAuth(rt::NativeFunction onAuth) override {
        // An empty function is turned into no handler at all; wrapped as a value it would count as
        // a function and be called on login.
        if (!onAuth) {
            QVCoinsAPI::setOnAuth(nullptr);
            return;
        }
        QVCoinsAPI::setOnAuth(gameCallback(rt::Value::function("onAuth", std::move(onAuth))));
    }
    bool loggedIn() const override { return QVCoinsAPI::loggedIn(); }
    std::string username() const override { return QVCoinsAPI::username(); }
    void grantCurrency(const std::string& currency, int32_t amount, const std::string& reason,
                       const std::string& trigger, const rt::Value& onSuccess, const rt::Value& onFailure) override {
        QVCoinsAPI::grantCurrency(currency, amount, reason, trigger, gameCallback(onSuccess), gameCallback(onFailure));
    }
    void spendCurrency(const std::string& currency, int32_t amount, const std::string& reason,
                       const std::string& trigger, const rt::Value& onSuccess, const rt::Value& onFailure) override {
        QVCoinsAPI::spendCurrency(currency, amount, reason, trigger, gameCallback(onSuccess), gameCallback(onFailure));
    }
    void grantAppInstall(const std::string& appId) override { QVCoinsAPI::grantAppInstall(appId); }
};
}  // namespace

int32_t QVCoinsAPI::gameId() { return DEFAULT_GAME_ID; }
bool QVCoinsAPI::loggedIn() { return state().loggedIn; }
const std::string& QVCoinsAPI::auth() { return state().auth; }
const std::string& QVCoinsAPI::username() { return state().username; }
const std::string& QVCoinsAPI::deviceId() { return state().deviceId; }
const json& QVCoinsAPI::userObject() { return state().userObject; }
const std::map<std::string, json>& QVCoinsAPI::balance() { return state().balance; }
const std::map<std::string, json>& QVCoinsAPI::currencies() { return state().currencies; }
const std::optional<std::vector<std::string>>& QVCoinsAPI::apps() { return state().apps; }

void QVCoinsAPI::setOnAuth(Handler onAuth) { state().onAuth = std::move(onAuth); }
void QVCoinsAPI::setOnBalanceChange(Notice onBalanceChange) { state().onBalanceChange = std::move(onBalanceChange); }
void QVCoinsAPI::setOnAppsChange(Notice onAppsChange) { state().onAppsChange = std::move(onAppsChange); }

void QVCoinsAPI::loginFromDevice(const std::string& deviceId, int32_t) {
    std::string id = deviceId;
    // These ids do not tell one device from another, so a local unique id is sent in their place.
    // Only these two spellings are caught.
    if (id.empty() || id == "unknown" || id == "Unknown") id = WrapperTools::localUniqueId();
    send(
        "loginFromDevice", {{"device", id, true}},
        [](const json& reply) {
            State& s = state();
            s.loggedIn = true;
            // The reply check at the end of this call guarantees a text here, so get cannot throw.
            // A missing or non-text user name becomes empty instead of failing the login.
            s.auth = reply["auth_hash"].get<std::string>();
            s.username = reply.contains("username") && reply["username"].is_string() ? reply["username"].get<std::string>()
                                                                                     : std::string();
            if (reply.contains("device_id")) {
                // Later calls identify the device by the id in the reply, not by the one sent
                // above. A reply without a usable id leaves the stored one as it was.
                if (auto service = idText(reply["device_id"])) s.deviceId = *service;
            }
            s.userObject = reply;
            // Runs after the state is filled, so the handler already finds loggedIn(), username()
            // and the credentials in place.
            if (s.onAuth) s.onAuth(reply);
            // Both requests return at once unless loggedIn is set, so they have to come after the
            // state above.
            requestBalance();
            getInstalledApps();
        },
        nullptr, [](const json& r) { return r.is_object() && r.contains("auth_hash") && r["auth_hash"].is_string(); });
}

void QVCoinsAPI::requestBalance() {
    if (!state().loggedIn) return;
    send("balance", credentials(), [](const json& reply) { updateBalance(reply); }, nullptr, isList);
}

void QVCoinsAPI::grantCurrency(const std::string& currency, int32_t amount, const std::string& reason,
                               const std::string& trigger, Handler successCallback, Handler failedCallback) {
    transfer("grantCurrency", currency, amount, reason, trigger, std::move(successCallback), std::move(failedCallback));
}

// The amount is sent with its sign unchanged: spending 5 sends "5", and the call's name alone
// tells the service to take it away.
void QVCoinsAPI::spendCurrency(const std::string& currency, int32_t amount, const std::string& reason,
                               const std::string& trigger, Handler successCallback, Handler failedCallback) {
    transfer("spendCurrency", currency, amount, reason, trigger, std::move(successCallback), std::move(failedCallback));
}

void QVCoinsAPI::getInstalledApps() {
    if (!state().loggedIn) return;
    send(
        "getInstalledApps", credentials(),
        [](const json& reply) {
            // The list is stored, and its listener told, before a held grant is looked at, because
            // the grant is checked against this list.
            replaceApps(reply);
            State& s = state();
            if (auto held = std::move(s.heldInstall)) {
                // Moving from an optional leaves it holding a moved-from text, so it must be
                // emptied explicitly or the next app list would find a grant still waiting.
                s.heldInstall.reset();
                // The list that has just arrived may already contain the app, in which case
                // nothing is sent.
                if (!isInstalled(*held)) sendInstallGrant(*held);
            }
        },
        [](const json& error) {
            trace("AppsListError: " + errorText(error));
            State& s = state();
            // Also reached when the reply is no list. The held grant is given up rather than kept
            // for some later list.
            if (s.heldInstall && !s.apps) {
                trace("[QVCoinsAPI] Dropped the install grant of " + *s.heldInstall + ": no app list to check it against");
                s.heldInstall.reset();
            }
        },
        isList);
}

void QVCoinsAPI::grantAppInstall(const std::string& appId) {
    State& s = state();
    // A grant asked for before login is dropped, not held.
    if (!s.loggedIn || isInstalled(appId)) return;
    if (!s.apps) {
        // There is room for one held grant: asking for "a" and then "b" before the list arrives
        // sends only "b".
        s.heldInstall = appId;
        return;
    }
    sendInstallGrant(appId);
}

void QVCoinsAPI::getCurrencySchemas() {
    send(
        "getCurrencySchemas", {},
        [](const json& reply) {
            std::map<std::string, json> schemas;
            for (const json& schema : reply) {
                if (!schema.is_object() || !schema.contains("currency") || !schema["currency"].is_string()) {
                    trace("[QVCoinsAPI] Skipped a currency schema without a currency name");
                    continue;
                }
                // When two schemas name the same currency, the later one wins.
                schemas[schema["currency"].get<std::string>()] = schema;
            }
            // Replaces the whole map, so a currency the service no longer lists loses its prefix
            // and suffix.
            state().currencies = std::move(schemas);
        },
        nullptr, isList);
}

std::string QVCoinsAPI::formatCurrency(const std::string& currency, double amount) {
    const std::string text = rt::Value(amount).toText();
    const auto& schemas = state().currencies;
    auto it = schemas.find(currency);
    // Without a schema the bare number is returned, so this works before the schemas have loaded.
    // With the suffix " coins" and no prefix, an amount written as "25" becomes "25 coins".
    if (it == schemas.end()) return text;
    auto part = [&](const char* name) {
        const json& schema = it->second;
        return schema.contains(name) && schema[name].is_string() ? schema[name].get<std::string>() : std::string();
    };
    return part("prefix") + text + part("suffix");
}

void QVCoinsAPI::installSeam() { qvgamewrapper::seams::QVCoinsAPISeam::install(std::make_shared<SeamEntry>()); }

// Drops the three listeners and any held grant along with the login; the installed seam entry
// stays.
void QVCoinsAPI::reset() { state() = State{}; }

}  // namespace services
