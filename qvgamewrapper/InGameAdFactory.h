#pragma once
#include <memory>
#include <string>

#include "qvgamewrapper/seams/IInGameAd.h"

namespace qvgamewrapper {

// Makes the house advert boxes the game host asks for through its seam.
class InGameAdFactory final : public seams::IInGameAdFactory {
public:
    // None without a context.
    std::shared_ptr<seams::IInGameAd> create(rt::Stage& stage, std::shared_ptr<AppContext> context,
                                             const std::string& gameId) override;

    // Puts a factory behind InGameAdSeam (once at start-up of the application).
    static void install();
};

}  // namespace qvgamewrapper
