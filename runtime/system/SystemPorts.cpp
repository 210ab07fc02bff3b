#include "runtime/system/SystemPorts.h"

#include "runtime/core/EventLoop.h"
#include "runtime/core/Trace.h"
#include "runtime/system/UserFolders.h"

namespace rt {

namespace {
// The photo-library stand-in answers on the current loop; without a loop it cannot answer
// later, so it answers nothing and says so.
class NoLoopPhotoLibrary final : public PhotoLibrary {
public:
    bool supported() const override { return false; }
    void addPng(Bytes, Handlers handlers) override {
        if (EventLoop* loop = EventLoop::current()) {
            // The temporary library may die right away: the posted task owns the handlers and
            // keeps no pointer to the library.
            UnavailablePhotoLibrary(*loop).addPng({}, std::move(handlers));
        } else {
            Trace::debug("No photo library and no event loop to answer on");
        }
    }
};

struct Ports {
    std::shared_ptr<LinkOpener> link;
    std::shared_ptr<PhotoLibrary> photos;
    std::shared_ptr<ShareSheet> share;
    std::shared_ptr<RatingPrompt> rating;
    std::shared_ptr<LocalNotifications> notifications;
    std::shared_ptr<NetworkInfo> network;
    std::shared_ptr<DolbyAudio> dolby;
    std::shared_ptr<WebViewPort> webViews;
};

Ports& ports() {
    // Built on first use, so it is ready even for calls made while other statics are being
    // initialised.
    static Ports p;
    return p;
}

// Standin cannot be deduced from the argument, so each getter names it. The reference returned
// does not own the port: after a setter or reset() it may dangle, so fetch it anew rather than
// storing it.
template <class T, class Standin>
T& portOf(std::shared_ptr<T>& slot) {
    if (!slot) slot = std::make_shared<Standin>();
    return *slot;
}
}  // namespace

LinkOpener& SystemPorts::linkOpener() { return portOf<LinkOpener, RecordingLinkOpener>(ports().link); }
PhotoLibrary& SystemPorts::photoLibrary() { return portOf<PhotoLibrary, NoLoopPhotoLibrary>(ports().photos); }
ShareSheet& SystemPorts::shareSheet() { return portOf<ShareSheet, UnsupportedShareSheet>(ports().share); }
RatingPrompt& SystemPorts::ratingPrompt() { return portOf<RatingPrompt, UnsupportedRatingPrompt>(ports().rating); }
LocalNotifications& SystemPorts::localNotifications() {
    return portOf<LocalNotifications, UnsupportedLocalNotifications>(ports().notifications);
}
DolbyAudio& SystemPorts::dolbyAudio() { return portOf<DolbyAudio, UnsupportedDolbyAudio>(ports().dolby); }
WebViewPort& SystemPorts::webViews() { return portOf<WebViewPort, UnsupportedWebViewPort>(ports().webViews); }

NetworkInfo& SystemPorts::networkInfo() { return portOf<NetworkInfo, UnsupportedNetworkInfo>(ports().network); }

void SystemPorts::setLinkOpener(std::shared_ptr<LinkOpener> port) { ports().link = std::move(port); }
void SystemPorts::setPhotoLibrary(std::shared_ptr<PhotoLibrary> port) { ports().photos = std::move(port); }
void SystemPorts::setShareSheet(std::shared_ptr<ShareSheet> port) { ports().share = std::move(port); }
void SystemPorts::setRatingPrompt(std::shared_ptr<RatingPrompt> port) { ports().rating = std::move(port); }
void SystemPorts::setLocalNotifications(std::shared_ptr<LocalNotifications> port) {
    ports().notifications = std::move(port);
}
void SystemPorts::setNetworkInfo(std::shared_ptr<NetworkInfo> port) { ports().network = std::move(port); }
void SystemPorts::setDolbyAudio(std::shared_ptr<DolbyAudio> port) { ports().dolby = std::move(port); }
void SystemPorts::setWebViews(std::shared_ptr<WebViewPort> port) { ports().webViews = std::move(port); }
void SystemPorts::reset() { ports() = Ports{}; }

// The photo library keeps a reference to the loop, so the loop must outlive it or the port must be
// replaced first.
void SystemPorts::installDesktop(EventLoop& loop, const std::string& storageFolder) {
    setLinkOpener(std::make_shared<DesktopLinkOpener>());
    setPhotoLibrary(std::make_shared<FolderPhotoLibrary>(loop, UserFolders(storageFolder).pictures()));
}

bool openLink(const std::string& url) { return SystemPorts::linkOpener().open(url); }

}  // namespace rt
