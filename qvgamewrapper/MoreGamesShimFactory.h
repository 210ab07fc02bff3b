#pragma once
#include <memory>
#include <string>

#include "qvgamewrapper/seams/IMoreGamesShim.h"

namespace qvgamewrapper {

// Makes the real more-games screen (MoreGamesShim) for the app controller: the close command
// becomes the screen's command of the same label.
class MoreGamesShimFactory final : public seams::IMoreGamesShimFactory {
public:
    std::shared_ptr<rt::DisplayObject> create(const rt::Rectangle& area, seams::CloseCommand close,
                                              std::shared_ptr<AppContext> context, const std::string& gameId,
                                              const std::string& newBaseUrl) override;

    // Puts a factory into the more-games seam (start-up of the host).
    static void install();
};

}  // namespace qvgamewrapper
