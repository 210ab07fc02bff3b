// The host's handlers of the device shared object's two reports, and their delivery to the
// game host.
#include <string_view>

#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/QVGameWrapper.h"
#include "qvgamewrapper/TextParts.h"
#include "qvgamewrapper/seams/IOverlayManager.h"
#include "services/net/DeviceSharedObject.h"

namespace qvgamewrapper {

using services::DeviceSharedObject;

void QVGameWrapper::dsoReady(DeviceSharedObject& dso) {
    // Once per run, although the flush below brings further syncs.
    dso.removeEventListener(DeviceSharedObject::EVENT_SYNCED, dsoSyncedListener_);
    if (auto defaults = ALSettings::getSetting("dso")) {
        applyDSODefaults(dso, *defaults);
        dso.dump();

        // A location the server left for this application is shown once.
        rt::DynamicObject& data = *dso.data();
        const std::string messageKey = "air." + ALSettings::applicationId() + "_message";
        const rt::Value message = data.get(messageKey);
        if (!message.isNone()) {
            if (auto overlays = seams::OverlayManagerSeam::get())
                overlays->checkOverlaysWithGameLocation(message.toText());
            data.set(messageKey, rt::Value("complete"));
        }
        if (ALSettings::getSetting("clr") == "true") data.set(messageKey, rt::Value("appgratis.xml"));
        dso.flush();
    }
    reportDSO(true);
}

// Pairs of a name and its default joined by "," and separated by ";": a name without a value
// gets its default; a stored value is never overwritten, and an item without "," sets nothing.
void QVGameWrapper::applyDSODefaults(DeviceSharedObject& dso, const std::string& defaults) {
    rt::DynamicObject& data = *dso.data();
    for (std::string_view item : splitText(defaults, ';')) {
        auto fields = splitText(item, ',');
        const std::string name(fields[0]);
        const rt::Value stored = data.get(name);
        if (stored.isNone() && fields.size() > 1) {
            data.set(name, rt::Value(std::string(fields[1])));
            textDebug("DSO default set for " + name + ": " + std::string(fields[1]));
        } else if (stored.isNone()) {
            textDebug("DSO default without a value for " + name);
        } else {
            textDebug("DSO value kept for " + name + ": " + stored.toText());
        }
    }
}

void QVGameWrapper::dsoOffline(DeviceSharedObject& dso) {
    textDebug("DSO is offline.  Dumping values.");
    dso.dump();
    reportDSO(false);
}

void QVGameWrapper::connectDSOReports(DSOReports reports) {
    dsoReports_ = std::move(reports);
    std::vector<bool> pending = std::move(pendingDSOReports_);
    pendingDSOReports_.clear();
    for (bool synced : pending) reportDSO(synced);
}

void QVGameWrapper::reportDSO(bool synced) {
    if (!dsoReports_) {
        pendingDSOReports_.push_back(synced);
        return;
    }
    // A copy: the game host's answer may connect other handlers.
    std::function<void()> answer = synced ? dsoReports_->onDSOReady : dsoReports_->onDSOFailed;
    if (answer) answer();
}

}  // namespace qvgamewrapper
