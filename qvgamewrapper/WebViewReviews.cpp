/*
 * Loads one page into a web view and lets the load events and the hide() and show() calls decide
 * together what is on the stage. Three flags carry that state: loaded, hidden and failed. Each
 * event handler records its result even while hidden, and show() later picks the status text or
 * the view from what was recorded. The listeners capture this object, so the destructor removes
 * them before it disposes of the view.
 */
#include "qvgamewrapper/WebViewReviews.h"

#include "qvgamewrapper/MoreGamesShim.h"
#include "qvgamewrapper/QVGameWrapper.h"
#include "qvgamewrapper/urlHandlers/IURLHandler.h"
#include "qvgamewrapper/urlHandlers/LinkAllowList.h"
#include "runtime/display/Stage.h"
#include "runtime/system/SystemPorts.h"
#include "runtime/text/TextField.h"

namespace qvgamewrapper {

WebViewReviews::WebViewReviews(rt::Stage& stage, const rt::Rectangle& area,
                               std::shared_ptr<urlHandlers::IURLHandler> urlHandler, std::string remoteURL)
    : stage_(std::static_pointer_cast<rt::Stage>(stage.shared())),
      area_(area),
      urlHandler_(std::move(urlHandler)),
      remoteURL_(std::move(remoteURL)) {
    webView_ = rt::SystemPorts::webViews().create();
    if (!webView_) {
        QVGameWrapper::textDebug("No web view on this device: the news feed " + remoteURL_ + " is not shown");
        return;
    }
    // The listeners are in place before loadURL() runs, so an event raised during that call is not
    // missed.
    completeHandle_ =
        webView_->addEventListener(rt::WebViewEvent::COMPLETE, [this](rt::Event& event) { onLoadComplete(event); });
    errorHandle_ = webView_->addEventListener(rt::ErrorEvent::ERROR, [this](rt::Event& event) { onLoadError(event); });
    locationHandle_ = webView_->addEventListener(rt::LocationChangeEvent::LOCATION_CHANGING,
                                                 [this](rt::Event& event) { onLocationChanging(event); });
    webView_->setViewPort(area_);
    webView_->loadURL(remoteURL_);
}

WebViewReviews::~WebViewReviews() {
    if (webView_) {
        forget(rt::WebViewEvent::COMPLETE, completeHandle_);
        forget(rt::ErrorEvent::ERROR, errorHandle_);
        forget(rt::LocationChangeEvent::LOCATION_CHANGING, locationHandle_);
        webView_->dispose();
    }
    if (statusText_ && statusText_->parent()) statusText_->parent()->removeChild(statusText_.get());
}

// Hiding only detaches the view; a load in progress is not cancelled. If it completes meanwhile,
// onLoadComplete() sets the loaded flag and a later show() attaches the view.
void WebViewReviews::hide() {
    hidden_ = true;
    if (webView_) webView_->detach();
    if (statusText_ && statusText_->parent()) statusText_->parent()->removeChild(statusText_.get());
}

void WebViewReviews::show() {
    hidden_ = false;
    // The stage is held weakly, so this object does not keep it alive. Once it is gone there is
    // nothing to attach to, but the flag has already been updated.
    auto stage = stage_.lock();
    if (!stage) return;
    if (statusText_) {
        stage->addChild(statusText_);
    } else if (webView_ && webViewLoaded_ && !hadError_) {
        webView_->attach(*stage);
    }
}

void WebViewReviews::onLoadComplete(rt::Event&) {
    // Only the first completion counts: the page is loaded once.
    forget(rt::WebViewEvent::COMPLETE, completeHandle_);
    // A completion that follows an error must not bring the view back over the status text.
    if (hadError_) return;
    webViewLoaded_ = true;
    if (hidden_) return;
    if (auto stage = stage_.lock()) webView_->attach(*stage);
}

void WebViewReviews::onLoadError(rt::Event&) {
    // Nothing resets this flag, so the first error is final for this object.
    hadError_ = true;
    webView_->detach();
    if (!statusText_) {
        statusText_ = MoreGamesShim::makeStatusText(area_);
        statusText_->setText(kErrorText);
    }
    if (hidden_) return;
    if (auto stage = stage_.lock()) stage->addChild(statusText_);
}

void WebViewReviews::onLocationChanging(rt::Event& event) {
    auto* change = event.as<rt::LocationChangeEvent>();
    // Only an exact match with the feed address may load inside the view. The same address with
    // "#top" added already counts as another location.
    if (!change || change->location == remoteURL_) return;
    // The navigation is cancelled before the handler is looked at, so without a handler a tapped
    // link does nothing and the feed stays in place.
    event.preventDefault();
    if (urlHandler_) urlHandlers::LinkAllowList::open(*urlHandler_, change->location, "WebViewReviews");
}

void WebViewReviews::forget(const char* type, rt::ListenerHandle& handle) {
    if (handle && webView_) webView_->removeEventListener(type, handle);
    // Clearing the handle makes a second call harmless: the completion listener is dropped after
    // the first load, and the destructor asks for it again.
    handle = {};
}

}  // namespace qvgamewrapper
