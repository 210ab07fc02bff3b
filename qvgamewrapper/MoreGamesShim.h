#pragma once
#include <memory>
#include <string>

#include "runtime/display/Sprite.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/graphics/Rectangle.h"

namespace rt {
class Loader;
class TextField;
class WebView;
}  // namespace rt

namespace qvgamewrapper {

class AppContext;
namespace ui {
class ICommand;
}

// The wrapper's more-games screen: a page over the whole stage that shows the publisher's
// more-games pages for this game and store in an embedded web view, or a packaged picture
// where the store does not use the online pages (and where the device has no web view).
// Links tapped in the page leave the application through the context's link handler, after
// the check for outside links; the page closes the screen by going to a close address.
//
// The owner adds the screen to the stage, which opens it, and removes it again from the
// close command, which disposes it. A new screen is made for every opening.
class MoreGamesShim : public rt::Sprite {
public:
    static constexpr int VERSION = 2;
    static constexpr uint32_t kBackgroundColor = 0xF3F3F3;
    // The packaged pictures of the picture mode, loaded by these plain names.
    static constexpr const char* kLandscapePicture = "moregamesL.jpg";
    static constexpr const char* kPortraitPicture = "moregamesP.jpg";
    // The stage size the packaged pictures are drawn for, in landscape.
    static constexpr double kPictureLongSide = 1024;
    static constexpr double kPictureShortSide = 600;
    static constexpr const char* kCloseAddress = "wrapper://close/";
    static constexpr const char* kErrorText =
        "This feature requires an internet connection.\nPlease use your back button to return to the game.";
    static constexpr const char* kLoadingText = "Loading...";

    // Builds the page area, the background, the address, the web view and the status text;
    // the screen opens once it is put on the stage. `newBaseUrl` empty: the context's own
    // more-games pages.
    MoreGamesShim(const rt::Rectangle& area, std::shared_ptr<ui::ICommand> closeCmd, std::shared_ptr<AppContext> context,
                  std::string gameId, std::string newBaseUrl);
    ~MoreGamesShim() override;

    // The page address: the base, "/v", "/2", "/" + platform string, "/" + game id, then
    // "/" + developer word unless it is "default" ("null" when the word is absent), and a
    // closing "/". Nothing is encoded.
    static std::string createUrl(const AppContext& context, const std::string& gameId, const std::string& newBaseUrl);

    // Stops every listener (removal, taps, the picture and the web view), detaches the web
    // view and lets it go. Nothing the screen did reacts afterwards.
    void dispose();

    const std::string& remoteURL() const { return remoteURL_; }
    const rt::Rectangle& pageArea() const { return area_; }
    const std::shared_ptr<rt::TextField>& statusText() const { return statusText_; }
    // The picture's loader in picture mode, else null.
    const std::shared_ptr<rt::Loader>& pictureLoader() const { return picture_; }
    bool hadError() const { return hadError_; }

    // The bold black "Arial" 14-point multi-line status text, as wide as `area`, centred
    // horizontally in it, its top at the area's vertical middle (shared with the news view).
    static std::shared_ptr<rt::TextField> makeStatusText(const rt::Rectangle& area);

private:
    void open();
    void openPicture();
    void openWeb();
    void onLoadError(rt::Event& event);
    void onLoadComplete(rt::Event& event);
    void onLocationChanging(rt::Event& event);
    bool isCloseAddress(const std::string& location) const;
    // Runs the close command, keeping the screen alive while the owner drops it.
    void close();
    void forget(rt::EventDispatcher& on, const char* type, rt::ListenerHandle& handle);

    std::shared_ptr<ui::ICommand> closeCmd_;
    std::shared_ptr<AppContext> context_;
    std::string gameId_;
    std::string newBaseUrl_;
    std::string remoteURL_;
    rt::Rectangle area_;
    std::shared_ptr<rt::WebView> webView_;
    std::shared_ptr<rt::TextField> statusText_;
    std::shared_ptr<rt::Loader> picture_;
    bool hadError_ = false;
    bool disposed_ = false;

    rt::ListenerHandle addedHandle_, removedHandle_, tapHandle_, pictureTapHandle_, pictureErrorHandle_;
    rt::ListenerHandle errorHandle_, completeHandle_, locationHandle_;
};

}  // namespace qvgamewrapper
