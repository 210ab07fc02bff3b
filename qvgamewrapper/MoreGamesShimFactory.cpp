/*
 * Builds the more-games screen behind its seam: the caller's close function is wrapped as a
 * command that the screen runs when it wants to be closed.
 */
#include "qvgamewrapper/MoreGamesShimFactory.h"

#include "qvgamewrapper/MoreGamesShim.h"
#include "qvgamewrapper/ui/InlineCommand.h"

namespace qvgamewrapper {

std::shared_ptr<rt::DisplayObject> MoreGamesShimFactory::create(const rt::Rectangle& area, seams::CloseCommand close,
                                                                std::shared_ptr<AppContext> context,
                                                                const std::string& gameId,
                                                                const std::string& newBaseUrl) {
    auto command = std::make_shared<ui::InlineCommand>(
        close.label, [run = std::move(close.run)](const rt::ValueList&) {
            // A close command without a function is accepted: the screen can still run its
            // command, and nothing happens.
            if (run) run();
        });
    return std::make_shared<MoreGamesShim>(area, std::move(command), std::move(context), gameId, newBaseUrl);
}

// The seam shares ownership of the factory, which has no state of its own.
void MoreGamesShimFactory::install() { seams::MoreGamesShimSeam::install(std::make_shared<MoreGamesShimFactory>()); }

}  // namespace qvgamewrapper
