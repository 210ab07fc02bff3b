#pragma once
#include <string>

#include "qvgamewrapper/seams/Seam.h"

namespace qvgamewrapper::seams {

// The promotion overlays: the one entry through which any part of the host shows or hides
// them by location ("main_menu", "more_games", "message", ...).
class IOverlayManager {
public:
    virtual ~IOverlayManager() = default;
    virtual void checkOverlaysWithGameLocation(const std::string& location) = 0;
    // The application has become active again.
    virtual void onActivate() = 0;
};

using OverlayManagerSeam = Seam<IOverlayManager>;

}  // namespace qvgamewrapper::seams
