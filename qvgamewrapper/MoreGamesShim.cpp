/*
 * Shows a full-stage page that is built in the constructor but opens when the screen reaches the
 * stage. open() then takes one of two ways: a packaged picture that closes on a tap, or a web view
 * that loads unseen and is attached once its page completes. Taps and close addresses end in
 * close(), which runs the owner's command. Leaving the stage or being destroyed runs dispose(),
 * which takes effect once. An empty listener handle means that nothing is listening, and the
 * methods rely on that.
 */
#include "qvgamewrapper/MoreGamesShim.h"

#include <algorithm>
#include <cctype>

#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/AppContext.h"
#include "qvgamewrapper/QVGameWrapper.h"
#include "qvgamewrapper/ServiceAddresses.h"
#include "qvgamewrapper/SettingNumber.h"
#include "qvgamewrapper/ui/ICommand.h"
#include "qvgamewrapper/urlHandlers/LinkAllowList.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Stage.h"
#include "runtime/dynamic/Value.h"
#include "runtime/modules/Loader.h"
#include "runtime/system/SystemPorts.h"
#include "runtime/text/TextField.h"
#include "services/apis/QVGameDataAPI.h"

namespace qvgamewrapper {
namespace {

std::string lowerCased(std::string text) {
    // tolower needs a value in the unsigned char range, so the parameter type keeps bytes above
    // 127 from arriving as negative numbers.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string describe(const rt::Rectangle& r) {
    return "(x=" + formatNumber(r.x) + ", y=" + formatNumber(r.y) + ", w=" + formatNumber(r.width) +
           ", h=" + formatNumber(r.height) + ")";
}

}  // namespace

MoreGamesShim::MoreGamesShim(const rt::Rectangle& area, std::shared_ptr<ui::ICommand> closeCmd,
                             std::shared_ptr<AppContext> context, std::string gameId, std::string newBaseUrl)
    : closeCmd_(std::move(closeCmd)),
      context_(std::move(context)),
      gameId_(std::move(gameId)),
      newBaseUrl_(std::move(newBaseUrl)) {
    // Letterbox bands of the context's offset stay uncovered at the top and bottom.
    const double offset = QVGameWrapper::renderMode == "gpu" && context_ ? context_->yOffset : 0;
    // The offset is taken off at both ends: an area of height 600 at y 0 with an offset of 10
    // becomes height 580 at y 10. Outside "gpu" mode the area is used as given.
    area_ = {area.x, area.y + offset, area.width, area.height - 2 * offset};
    graphics().beginFill(kBackgroundColor);
    graphics().drawRect(area_.x, area_.y, area_.width, area_.height);
    graphics().endFill();

    if (context_) remoteURL_ = createUrl(*context_, gameId_, newBaseUrl_);
    webView_ = rt::SystemPorts::webViews().create();
    if (webView_) webView_->setViewPort(area_);
    statusText_ = makeStatusText(area_);
    addChild(statusText_);
    QVGameWrapper::textDebug("Web rect:" + describe(area_));

    addedHandle_ = addEventListener(rt::Event::ADDED_TO_STAGE, [this](rt::Event& event) {
        // An event aimed at another object, such as a child, must not open the screen. The
        // listener is then removed, so a screen opens at most once.
        if (event.target() != this) return;
        forget(*this, rt::Event::ADDED_TO_STAGE, addedHandle_);
        open();
    });
}

MoreGamesShim::~MoreGamesShim() { dispose(); }

std::string MoreGamesShim::createUrl(const AppContext& context, const std::string& gameId,
                                     const std::string& newBaseUrl) {
    const std::string base = newBaseUrl.empty() ? context.moreGamesBaseURL : newBaseUrl;
    std::string address = base + "/v" + "/" + std::to_string(VERSION) + "/" + context.getPlatformName() + "/" + gameId;
    // An absent developer word compares as different from "default", so it enters this branch and
    // is written as "null".
    if (context.developer != "default") address += "/" + context.developer.value_or("null");
    address += "/";
    QVGameWrapper::textDebug("MoreGames URL: " + address);
    return address;
}

std::shared_ptr<rt::TextField> MoreGamesShim::makeStatusText(const rt::Rectangle& area) {
    auto text = std::make_shared<rt::TextField>();
    rt::TextFormat format;
    format.font = "Arial";
    format.size = 14;
    format.bold = true;
    format.color = 0x000000;
    format.align = rt::TextAlign::Center;
    text->setDefaultTextFormat(format);
    text->setMultiline(true);
    text->setWordWrap(true);
    text->setSelectable(false);
    text->setWidth(area.width);
    text->setAutoSize(rt::TextFieldAutoSize::Left);
    text->setX(area.x);
    text->setY(area.y + area.height / 2);
    return text;
}

void MoreGamesShim::open() {
    removedHandle_ = addEventListener(rt::Event::REMOVED_FROM_STAGE, [this](rt::Event& event) {
        if (event.target() == this) dispose();
    });
    // Any one of these is enough for the picture. Without a context the setting and the presence
    // of a web view decide alone. openWeb() uses webView_ unchecked and relies on the first test
    // here.
    const bool pictureMode = !webView_ || (context_ && !context_->useMoreGames) || ALSettings::getSetting("loc") == "true";
    if (pictureMode) {
        openPicture();
    } else {
        openWeb();
    }
    // The screen is already open at this point, so a script error from the statistic is traced and
    // goes no further.
    try {
        services::QVGameDataAPI::logStat(services::QVGameDataAPI::STAT_MOREGAMES_OPEN);
    } catch (const rt::ScriptError& error) {
        rt::Trace::trace(std::string("More-games statistic not sent: ") + error.what());
    }
}

void MoreGamesShim::openPicture() {
    const bool landscape = QVGameWrapper::ORIENTATION == "landscape";
    if (ALSettings::getSetting("stg") == "noScaleForced") {
        // The scale applies to the whole screen object and stretches the picture's frame to the
        // stage. A landscape stage of 1280 x 900 gives 1280 / 1024 = 1.25 across and 900 / 600 =
        // 1.5 down; in portrait the two sides change places.
        if (rt::Stage* s = stage()) {
            setScaleX(s->stageWidth() / (landscape ? kPictureLongSide : kPictureShortSide));
            setScaleY(s->stageHeight() / (landscape ? kPictureShortSide : kPictureLongSide));
        }
    }
    picture_ = std::make_shared<rt::Loader>();
    // A picture takes no pointer itself: the tap lands on the loader that holds it.
    pictureTapHandle_ = picture_->addEventListener(rt::MouseEvent::CLICK, [this](rt::Event&) { close(); });
    pictureErrorHandle_ = picture_->contentLoaderInfo()->addEventListener(rt::ErrorEvent::IO_ERROR, [](rt::Event& event) {
        if (auto* error = event.as<rt::ErrorEvent>()) QVGameWrapper::textDebug("More games picture not shown: " + error->text);
    });
    addChild(picture_);
    picture_->load(landscape ? kLandscapePicture : kPortraitPicture);
}

void MoreGamesShim::openWeb() {
    // The listeners are in place before loadURL, so a report made during that call is not missed.
    errorHandle_ = webView_->addEventListener(rt::ErrorEvent::ERROR, [this](rt::Event& event) { onLoadError(event); });
    completeHandle_ =
        webView_->addEventListener(rt::WebViewEvent::COMPLETE, [this](rt::Event& event) { onLoadComplete(event); });
    locationHandle_ = webView_->addEventListener(rt::LocationChangeEvent::LOCATION_CHANGING,
                                                 [this](rt::Event& event) { onLocationChanging(event); });
    statusText_->setText(kLoadingText);
    hadError_ = false;
    webView_->loadURL(remoteURL_);
}

void MoreGamesShim::onLoadError(rt::Event&) {
    hadError_ = true;
    QVGameWrapper::textDebug("load error on more games page.");
    statusText_->setText(kErrorText);
    // The page may already cover the screen: take it away so the text and its tap are reached.
    if (webView_) webView_->detach();
    // The handle test keeps a repeated error from adding a second listener, which would run the
    // close command twice for one tap.
    if (!tapHandle_) tapHandle_ = addEventListener(rt::MouseEvent::CLICK, [this](rt::Event&) { close(); });
}

void MoreGamesShim::onLoadComplete(rt::Event& event) {
    auto* page = event.as<rt::WebViewEvent>();
    if (!page) return;
    QVGameWrapper::textDebug("load complete with page title:" + page->title);
    QVGameWrapper::textDebug("load complete with location:" + page->location);
    rt::Stage* onStage = stage();
    if (!onStage || !webView_) return;
    // Only the first completion counts.
    forget(*webView_, rt::WebViewEvent::COMPLETE, completeHandle_);
    // After an error the view stays detached, because attaching it would cover the error text and
    // the tap that closes the screen.
    if (!hadError_) webView_->attach(*onStage);
}

void MoreGamesShim::onLocationChanging(rt::Event& event) {
    auto* change = event.as<rt::LocationChangeEvent>();
    if (!change) return;
    const std::string location = change->location;
    if (isCloseAddress(lowerCased(location))) {
        event.preventDefault();
        close();
        return;
    }
    // This comparison is exact, including letter case and the closing "/". Any other address is
    // stopped in the view and offered to the link handler, or just stopped when there is none.
    if (location != remoteURL_) {
        event.preventDefault();
        if (context_ && context_->urlHandler) urlHandlers::LinkAllowList::open(*context_->urlHandler, location, "MoreGamesShim");
    }
    // The page address itself (a reload) stays inside the view.
}

bool MoreGamesShim::isCloseAddress(const std::string& location) const {
    if (location == kCloseAddress) return true;
    const std::string host = lowerCased(ServiceAddresses::get(ServiceAddresses::kMoreGamesCloseHost));
    if (host.empty()) return false;
    return location == "http://" + host || location == "http://" + host + "/";
}

void MoreGamesShim::close() {
    // The owner drops the screen from inside its close command.
    std::shared_ptr<rt::DisplayObject> keep = shared();
    if (closeCmd_) closeCmd_->execute();
}

// Clearing the handle makes a second call harmless, so dispose() can pass handles that were never
// set or are already removed.
void MoreGamesShim::forget(rt::EventDispatcher& on, const char* type, rt::ListenerHandle& handle) {
    if (handle) on.removeEventListener(type, handle);
    handle = {};
}

// The flag is set first because removal from the stage and the destructor both lead here.
// Listeners go before the picture is closed and the view detached, so nothing those calls report
// can come back into this screen. The picture's loader is kept, so pictureLoader() still returns
// it afterwards.
void MoreGamesShim::dispose() {
    if (disposed_) return;
    disposed_ = true;
    forget(*this, rt::Event::ADDED_TO_STAGE, addedHandle_);
    forget(*this, rt::Event::REMOVED_FROM_STAGE, removedHandle_);
    forget(*this, rt::MouseEvent::CLICK, tapHandle_);
    if (picture_) {
        forget(*picture_, rt::MouseEvent::CLICK, pictureTapHandle_);
        forget(*picture_->contentLoaderInfo(), rt::ErrorEvent::IO_ERROR, pictureErrorHandle_);
        picture_->close();
    }
    if (webView_) {
        forget(*webView_, rt::ErrorEvent::ERROR, errorHandle_);
        forget(*webView_, rt::WebViewEvent::COMPLETE, completeHandle_);
        forget(*webView_, rt::LocationChangeEvent::LOCATION_CHANGING, locationHandle_);
        webView_->detach();
        webView_->dispose();
        webView_.reset();
    }
}

}  // namespace qvgamewrapper
