/*
 * Reads and writes named texts in the device shared object when there is one, otherwise in a map
 * in memory. The choice is made anew on each call and the two stores are not merged, so a value
 * set in one is not found through the other.
 */
#include "qvgamewrapper/overlays/OverlayVariables.h"

#include <map>

#include "runtime/dynamic/DynamicObject.h"
#include "services/net/DeviceSharedObject.h"

namespace qvgamewrapper::overlays {
namespace {

std::map<std::string, std::string>& runTable() {
    static std::map<std::string, std::string> table;
    return table;
}

}  // namespace

std::optional<std::string> OverlayVariables::get(const std::string& name) {
    if (const auto& dso = services::DeviceSharedObject::instance()) {
        rt::Value stored = dso->data()->get(name);
        // A stored value of another type reads as unset; it is not converted.
        if (const std::string* text = stored.text()) return *text;
        return std::nullopt;
    }
    auto it = runTable().find(name);
    if (it == runTable().end()) return std::nullopt;
    return it->second;
}

void OverlayVariables::set(const std::string& name, const std::string& value) {
    if (const auto& dso = services::DeviceSharedObject::instance()) {
        dso->data()->set(name, rt::Value(value));
        dso->flush();
        return;
    }
    // Replaces an earlier value under the same name.
    runTable()[name] = value;
}

void OverlayVariables::reset() { runTable().clear(); }

}  // namespace qvgamewrapper::overlays
