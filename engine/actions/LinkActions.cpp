#include "engine/actions/LinkActions.h"

#include <cctype>

#include "engine/GameSettings.h"
#include "engine/functions/NodeText.h"
#include "engine/functions/ScriptEnvironment.h"
#include "engine/functions/Slots.h"
#include "runtime/system/SystemPorts.h"

namespace lumora {

namespace {

// Letters, digits, "-", "." and an optional ":port": nothing that could add a path, a query or
// another scheme to the address.
bool plainHost(const std::string& host) {
    if (host.empty()) return false;
    for (char c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.' && c != ':') return false;
    return host.front() != '.' && host.front() != '-' && host.front() != ':';
}

}  // namespace

bool DoNothing::execute(VariableBase*, const Arguments&) { return true; }

bool GotoURL::execute(VariableBase*, const Arguments& arguments) {
    auto link = NodeText::read(Slots::node(arguments, 0));
    if (!link) return false;  // no slot, or an absent text: nothing to open
    rt::openLink(*link);
    return true;
}

std::string GotoURLOtherDevices::pageAddress(const std::string& host, int32_t gameId) {
    if (!plainHost(host)) return {};
    return "https://" + host + "/api/otherDevices?id=" + std::to_string(gameId);
}

bool GotoURLOtherDevices::execute(VariableBase*, const Arguments&) {
    std::string host = ScriptEnvironment::otherDevicesHost();
    std::string address = pageAddress(host, GameSettings::get().id);
    if (address.empty()) {
        if (!host.empty()) ScriptEnvironment::trackError("Other-devices page not opened: bad host \"" + host + "\"");
        return false;
    }
    rt::openLink(address);
    return true;
}

}  // namespace lumora
