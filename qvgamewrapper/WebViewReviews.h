#pragma once
#include <memory>
#include <string>

#include "runtime/events/EventDispatcher.h"
#include "runtime/graphics/Rectangle.h"

namespace rt {
class Stage;
class TextField;
class WebView;
}  // namespace rt

namespace qvgamewrapper {

namespace urlHandlers {
class IURLHandler;
}

// The combo picker's news view: a web view inside a rectangle of a picker page showing one
// feed page, loaded once at construction and never again. It is put over the stage when its
// first load completes, unless it is hidden then; every link tapped in it leaves the
// application through the link handler, after the check for outside links. A load error
// shows a status text in the rectangle instead, and the view is not shown again; the text
// hides and shows together with the view. Without a web view on the device nothing loads
// and hide()/show() only keep their flag.
class WebViewReviews {
public:
    static constexpr const char* kErrorText = "Please check your internet connection.";

    WebViewReviews(rt::Stage& stage, const rt::Rectangle& area, std::shared_ptr<urlHandlers::IURLHandler> urlHandler,
                   std::string remoteURL);
    ~WebViewReviews();
    WebViewReviews(const WebViewReviews&) = delete;
    WebViewReviews& operator=(const WebViewReviews&) = delete;

    void hide();
    void show();

    const std::string& remoteURL() const { return remoteURL_; }
    bool hidden() const { return hidden_; }
    bool webViewLoaded() const { return webViewLoaded_; }
    // The error text once a load failed, else null.
    const std::shared_ptr<rt::TextField>& statusText() const { return statusText_; }

private:
    void onLoadComplete(rt::Event& event);
    void onLoadError(rt::Event& event);
    void onLocationChanging(rt::Event& event);
    void forget(const char* type, rt::ListenerHandle& handle);

    std::weak_ptr<rt::Stage> stage_;
    rt::Rectangle area_;
    std::shared_ptr<urlHandlers::IURLHandler> urlHandler_;
    std::string remoteURL_;
    std::shared_ptr<rt::WebView> webView_;
    std::shared_ptr<rt::TextField> statusText_;
    bool webViewLoaded_ = false;
    bool hidden_ = false;
    bool hadError_ = false;
    rt::ListenerHandle completeHandle_, errorHandle_, locationHandle_;
};

}  // namespace qvgamewrapper
