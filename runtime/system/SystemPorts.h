#pragma once
#include <memory>

#include "runtime/system/DolbyAudio.h"
#include "runtime/system/LinkOpener.h"
#include "runtime/system/LocalNotifications.h"
#include "runtime/system/NetworkInfo.h"
#include "runtime/system/PhotoLibrary.h"
#include "runtime/system/RatingPrompt.h"
#include "runtime/system/ShareSheet.h"
#include "runtime/system/WebView.h"

namespace rt {

// The application's connections to the device's own services. Each starts as the stand-in
// for a device without that service: links are only recorded, the photo library refuses,
// share sheet, rating prompt, local notifications, network information, the surround sound
// processing and embedded web views report that they are not supported. The desktop host installs what the desktop
// has; tests install recording fakes.
class SystemPorts {
public:
    static LinkOpener& linkOpener();
    static PhotoLibrary& photoLibrary();
    static ShareSheet& shareSheet();
    static RatingPrompt& ratingPrompt();
    static LocalNotifications& localNotifications();
    static NetworkInfo& networkInfo();
    static DolbyAudio& dolbyAudio();
    static WebViewPort& webViews();

    // None puts the stand-in back.
    static void setLinkOpener(std::shared_ptr<LinkOpener> port);
    static void setPhotoLibrary(std::shared_ptr<PhotoLibrary> port);
    static void setShareSheet(std::shared_ptr<ShareSheet> port);
    static void setRatingPrompt(std::shared_ptr<RatingPrompt> port);
    static void setLocalNotifications(std::shared_ptr<LocalNotifications> port);
    static void setNetworkInfo(std::shared_ptr<NetworkInfo> port);
    static void setDolbyAudio(std::shared_ptr<DolbyAudio> port);
    static void setWebViews(std::shared_ptr<WebViewPort> port);
    // Every port back to its stand-in.
    static void reset();
    // What the desktop has: links go to the desktop's opener, pictures into the user's pictures
    // folder (see UserFolders). The share sheet, rating prompt, notifications, network
    // information, the sound processing and web views stay unsupported.
    static void installDesktop(EventLoop& loop, const std::string& storageFolder);
};

// Opens a link through the installed link opener.
bool openLink(const std::string& url);

}  // namespace rt
