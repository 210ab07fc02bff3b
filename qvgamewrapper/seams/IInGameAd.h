#pragma once
#include <functional>
#include <memory>
#include <string>

#include "qvgamewrapper/seams/Seam.h"

namespace rt {
class Stage;
}

namespace qvgamewrapper {
class AppContext;
}

namespace qvgamewrapper::seams {

// A house-advert box over the game: made for the game's advert commands (and by the combo
// picker for its advert children), shown at a point, shut down once and then inert.
class IInGameAd {
public:
    using LogSink = std::function<void(const std::string& text, int level)>;

    virtual ~IInGameAd() = default;
    virtual void setLog(LogSink log) = 0;
    virtual void loadAndShowAd(int x, int y) = 0;
    virtual void hideAd() = 0;
    virtual void showAd() = 0;
    virtual void showNextAd() = 0;
    virtual void shutdownAd() = 0;
};

class IInGameAdFactory {
public:
    virtual ~IInGameAdFactory() = default;
    // None when no box can be made.
    virtual std::shared_ptr<IInGameAd> create(rt::Stage& stage, std::shared_ptr<AppContext> context,
                                              const std::string& gameId) = 0;
};

using InGameAdSeam = Seam<IInGameAdFactory>;

}  // namespace qvgamewrapper::seams
