/*
 * Shows one picture that can be tapped to follow its link. The constructor wires the tap and the
 * loader's reports to this object and then starts the load. Success only turns smoothing on,
 * failure only writes a trace line, and the destructor closes the loader. A tap sends the
 * statistic and then passes the link through the allow list together with the handler.
 */
#include "qvgamewrapper/Advert.h"

#include <cmath>

#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/QVGameWrapper.h"
#include "qvgamewrapper/SettingNumber.h"
#include "qvgamewrapper/urlHandlers/IURLHandler.h"
#include "qvgamewrapper/urlHandlers/LinkAllowList.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Bitmap.h"
#include "runtime/dynamic/Value.h"
#include "runtime/events/Event.h"
#include "runtime/modules/Loader.h"
#include "services/apis/QVGameDataAPI.h"

namespace qvgamewrapper {

Advert::Advert(AdvertEntry entry, std::shared_ptr<urlHandlers::IURLHandler> handler, std::string gameId)
    : entry_(std::move(entry)), handler_(std::move(handler)), gameId_(std::move(gameId)),
      loader_(std::make_shared<rt::Loader>()) {
    setButtonMode(true);
    setUseHandCursor(true);
    addEventListener(rt::MouseEvent::CLICK, [this](rt::Event&) { onClick(); });
    // The loader lives and dies with this advert, so its reports never outlive it.
    loader_->contentLoaderInfo()->addEventListener(rt::Event::COMPLETE, [this](rt::Event&) { onPictureLoaded(); });
    // Both failures end the same way; the traced text stays empty if the event turns out not to be
    // an ErrorEvent.
    for (const char* failure : {rt::ErrorEvent::IO_ERROR, rt::ErrorEvent::SECURITY_ERROR}) {
        loader_->contentLoaderInfo()->addEventListener(failure, [this](rt::Event& event) {
            const auto* error = event.as<rt::ErrorEvent>();
            rt::Trace::trace("Advert " + entry_.id + ": no picture: " + (error ? error->text : std::string()));
        });
    }
    // Comes after the listeners are in place, so no report of the load can be missed.
    loadImage();
}

Advert::~Advert() { stopLoading(); }

double Advert::pictureScale() {
    const std::optional<std::string> setting = ALSettings::getSetting(kScaleSetting);
    if (!setting) return 1;
    const double scale = readNumber(*setting);
    // Turns NaN and the infinities into 1; zero and negative scales pass through.
    return std::isfinite(scale) ? scale : 1;
}

void Advert::loadImage() {
    const double scale = pictureScale();
    loader_->setScaleX(scale);
    loader_->setScaleY(scale);
    QVGameWrapper::textDebug("loading ad");
    addChild(loader_);
    loader_->load(entry_.imageUrl);
}

void Advert::stopLoading() { loader_->close(); }

void Advert::onPictureLoaded() {
    // Content of another kind stays as loaded, with a debug line only.
    if (auto bitmap = std::dynamic_pointer_cast<rt::Bitmap>(loader_->content()))
        bitmap->setSmoothing(true);
    else
        QVGameWrapper::textDebug("can't smooth ad");
}

void Advert::onClick() {
    // The statistic goes first, whether the link then opens or not.
    try {
        // A ScriptError from this call is traced and does not keep the link from opening.
        services::QVGameDataAPI::logStat(services::QVGameDataAPI::STAT_ADVERT_FOLLOW, entry_.id);
    } catch (const rt::ScriptError& error) {
        rt::Trace::trace(std::string("Advert follow statistic not sent: ") + error.what());
    }
    // Without a handler the statistic is still sent but nothing opens.
    if (handler_) urlHandlers::LinkAllowList::open(*handler_, entry_.link, "Advert");
}

}  // namespace qvgamewrapper
