#pragma once
#include <memory>
#include <string>

#include "qvgamewrapper/AdvertList.h"
#include "runtime/display/Sprite.h"

namespace rt {
class Loader;
}

namespace qvgamewrapper {

namespace urlHandlers {
class IURLHandler;
}

// One house advert: a picture that follows its link when tapped, with the hand cursor over
// it. Its only child is the picture's loader, scaled by the setting "ads" (1 when absent or
// not a finite number). The picture starts loading as the advert is made; one that cannot be
// loaded leaves the advert empty.
//
// A tap logs the follow statistic with the advert's id, then opens the link through the
// store's handler, after the check for links from outside sources: a refused link opens
// nothing (a debug line says so).
class Advert : public rt::Sprite {
public:
    static constexpr const char* kScaleSetting = "ads";

    Advert(AdvertEntry entry, std::shared_ptr<urlHandlers::IURLHandler> handler, std::string gameId);
    ~Advert() override;

    // Scales the loader, adds it and loads the picture (done once by the constructor).
    void loadImage();
    // Stops a picture load that is still running; a picture already shown stays.
    void stopLoading();

    const std::string& id() const { return entry_.id; }
    const std::string& imageUrl() const { return entry_.imageUrl; }
    const std::string& link() const { return entry_.link; }
    const std::string& gameId() const { return gameId_; }
    const std::shared_ptr<rt::Loader>& loader() const { return loader_; }

    // The setting "ads" read as a number: 1 when absent or not finite.
    static double pictureScale();

private:
    void onClick();
    void onPictureLoaded();

    AdvertEntry entry_;
    std::shared_ptr<urlHandlers::IURLHandler> handler_;
    std::string gameId_;
    std::shared_ptr<rt::Loader> loader_;
};

}  // namespace qvgamewrapper
