/*
 * Hands text straight to the share sheet, while a picture first passes through a size check, JPEG
 * encoding and a file write. Each of these steps returns on failure, so the sheet is given only a
 * file written by the same call. The sharing methods are static and need no instance; constructing
 * one installs the seam entry, which leads the host's calls back to those methods.
 */
#include "services/SharingManager.h"

#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/QVGameWrapper.h"
#include "qvgamewrapper/ServiceAddresses.h"
#include "qvgamewrapper/seams/ISharingManager.h"
#include "runtime/core/Trace.h"
#include "runtime/graphics/BitmapData.h"
#include "runtime/graphics/JpegCodec.h"
#include "runtime/storage/AppFolders.h"
#include "runtime/system/ShareSheet.h"
#include "runtime/system/SystemPorts.h"
#include "services/tracking/TrackingManager.h"

namespace services {

namespace {
void debug(const std::string& text) { qvgamewrapper::QVGameWrapper::textDebug(text); }

std::shared_ptr<SharingManager>& instanceSlot() {
    static std::shared_ptr<SharingManager> instance;
    return instance;
}

class SeamEntry final : public qvgamewrapper::seams::ISharingManager {
public:
    void shareImage(std::shared_ptr<rt::BitmapData> picture, const std::string& title,
                    const std::string& message) override {
        SharingManager::shareImage(picture, title, message);
    }
    void shareText(const std::string& title, const std::string& message) override {
        SharingManager::shareText(title, message);
    }
};
}  // namespace

SharingManager::SharingManager() {
    qvgamewrapper::seams::SharingManagerSeam::install(std::make_shared<SeamEntry>());
}

std::shared_ptr<SharingManager> SharingManager::instance() {
    // The constructor installs the seam entry but does not fill this slot; only this method does.
    auto& slot = instanceSlot();
    if (!slot) slot = std::make_shared<SharingManager>();
    return slot;
}

std::string SharingManager::storeLink() {
    using qvgamewrapper::ServiceAddresses;
    // The "%3D" is an encoded "=", so "utm_source=shareImage" stays together as the value of
    // "referrer" instead of being read as a parameter of its own.
    return ServiceAddresses::get(ServiceAddresses::kGooglePlayStore) + "/store/apps/details?id=air." +
           qvgamewrapper::ALSettings::applicationId() + "&referrer=utm_source%3DshareImage";
}

void SharingManager::shareText(const std::string& title, const std::string& message) {
    if (!rt::SystemPorts::shareSheet().shareText(title, message)) debug("SharingManager: share sheet not available");
}

void SharingManager::shareImage(const std::shared_ptr<rt::BitmapData>& picture, const std::string& title,
                                const std::string& message) {
    debug("SharingManager: shareImage title: " + title);
    // Tracked before the checks, so the event counts attempts, including those that end up sharing
    // nothing.
    TrackingManager::trackCustomEvent("shareImage");
    if (!picture || picture->width() <= 0 || picture->height() <= 0) {
        debug("SharingManager: nothing shared: no picture to share");
        return;
    }
    const std::vector<uint8_t> jpeg = rt::codec::encodeJpeg(*picture, JPEG_QUALITY);
    if (jpeg.empty()) {
        debug("SharingManager: nothing shared: the picture could not be encoded");
        return;
    }
    // The store that writes the file and the path given to the sheet come from the same folders
    // object, so both name the same file.
    const rt::AppFolders& folders = rt::AppFolders::current();
    rt::FileStore documents = folders.documentFiles();
    if (!documents.writeBytes(FILE_NAME, rt::Bytes(jpeg.begin(), jpeg.end()))) {
        debug("SharingManager: nothing shared: the picture could not be saved (" + documents.lastError() + ")");
        rt::Trace::error(std::string("the picture to share could not be saved as ") + FILE_NAME + ": " +
                         documents.lastError());
        return;
    }
    const std::string text = message + INVITATION + storeLink();
    debug("SharingManager: file save complete.  Getting ready to share.");
    const std::string path = (folders.documents() / FILE_NAME).string();
    if (rt::SystemPorts::shareSheet().shareFile(path, title, text))
        debug("Share Complete.");
    else
        debug("SharingManager: share sheet not available");
}

void SharingManager::reset() {
    instanceSlot().reset();
    qvgamewrapper::seams::SharingManagerSeam::reset();
}

}  // namespace services
