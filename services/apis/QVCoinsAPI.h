#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace services {

// The client of the publisher's coins service: a currency account tied to the device. It logs
// in by device id, keeps the balance per currency and the list of apps the service counts as
// installed, grants and spends currency, grants the install reward of an app not yet in that
// list, and formats amounts with the service's currency schemas. Games reach it only through
// the host's coins members. The service's base address is the service address "coins".
//
// Field values are percent-encoded in the query; the trace writes the address with the values
// of device and auth as "(device)" and "(auth)", and never writes the login reply. A reply with
// a null "error" member is a success here. A reply that is not JSON, is JSON null, or is not
// the kind the call reads is a failure with the error "invalid reply"; list entries without
// their members, or of the wrong kinds, are skipped with a trace line.
class QVCoinsAPI {
public:
    using Handler = std::function<void(const nlohmann::json&)>;
    using Notice = std::function<void()>;

    static constexpr int32_t DEFAULT_GAME_ID = 1;
    static constexpr const char* INVALID_REPLY = "invalid reply";

    // The game number sent as game_id (1).
    static int32_t gameId();

    static bool loggedIn();
    static const std::string& auth();
    static const std::string& username();
    // The device id the service returned at login.
    static const std::string& deviceId();
    static const nlohmann::json& userObject();
    // Currency id to amount.
    static const std::map<std::string, nlohmann::json>& balance();
    // Currency name to schema object.
    static const std::map<std::string, nlohmann::json>& currencies();
    // The app ids the service counts as installed; none until the first list arrived.
    static const std::optional<std::vector<std::string>>& apps();

    // Called with the login reply after each login.
    static void setOnAuth(Handler onAuth);
    static void setOnBalanceChange(Notice onBalanceChange);
    static void setOnAppsChange(Notice onAppsChange);

    // Logs in with the device id; "", "unknown" and "Unknown" (a device-id fallback) are
    // replaced by this installation's own id, so two installs never share an account.
    // `gameId` plays no part in the request.
    static void loginFromDevice(const std::string& deviceId, int32_t gameId);
    // The calls below send nothing and call nothing while logged out.
    static void requestBalance();
    static void grantCurrency(const std::string& currency, int32_t amount, const std::string& reason,
                              const std::string& trigger, Handler successCallback = nullptr,
                              Handler failedCallback = nullptr);
    static void spendCurrency(const std::string& currency, int32_t amount, const std::string& reason,
                              const std::string& trigger, Handler successCallback = nullptr,
                              Handler failedCallback = nullptr);
    static void getInstalledApps();
    // Sends nothing for an app in `apps`. Before the first app list it waits for that list and
    // is sent only when the app is not in it; a failing list request drops it.
    static void grantAppInstall(const std::string& appId);
    // Sent without login.
    static void getCurrencySchemas();

    // The schema's prefix, the amount and its suffix; the amount alone without a schema.
    static std::string formatCurrency(const std::string& currency, double amount);

    // Makes this client the one the host's coins members use.
    static void installSeam();

    // Back to the logged-out state with no callbacks (tests).
    static void reset();
};

}  // namespace services
