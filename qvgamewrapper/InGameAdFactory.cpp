/*
 * Connects the game host's advert seam to the house advert box: install() registers the factory,
 * and create() returns a new InGameAd, or null without a context.
 */
#include "qvgamewrapper/InGameAdFactory.h"

#include "qvgamewrapper/InGameAd.h"

namespace qvgamewrapper {

std::shared_ptr<seams::IInGameAd> InGameAdFactory::create(rt::Stage& stage, std::shared_ptr<AppContext> context,
                                                          const std::string& gameId) {
    if (!context) return nullptr;
    return std::make_shared<InGameAd>(stage, std::move(context), gameId);
}

void InGameAdFactory::install() { seams::InGameAdSeam::install(std::make_shared<InGameAdFactory>()); }

}  // namespace qvgamewrapper
