#pragma once
#include <functional>
#include <memory>
#include <string>

#include "qvgamewrapper/seams/Seam.h"
#include "runtime/graphics/Rectangle.h"

namespace rt {
class DisplayObject;
}

namespace qvgamewrapper {
class AppContext;
}

namespace qvgamewrapper::seams {

// The command that closes the more-games screen: its button label and what it runs.
struct CloseCommand {
    std::string label;
    std::function<void()> run;
};

// Makes the wrapper's own more-games screen. The app controller adds the screen on top of the
// stage and removes it again from its close command; the screen opens when it reaches the
// stage and disposes itself when it leaves it.
class IMoreGamesShimFactory {
public:
    virtual ~IMoreGamesShimFactory() = default;
    // `newBaseUrl` empty: the context's own more-games pages. None when no screen can be made.
    virtual std::shared_ptr<rt::DisplayObject> create(const rt::Rectangle& area, CloseCommand close,
                                                      std::shared_ptr<AppContext> context, const std::string& gameId,
                                                      const std::string& newBaseUrl) = 0;
};

using MoreGamesShimSeam = Seam<IMoreGamesShimFactory>;

}  // namespace qvgamewrapper::seams
