#pragma once
#include <memory>
#include <string>
#include <vector>

#include "qvgamewrapper/overlays/XMLOverlay.h"

namespace qvgamewrapper::overlays {

// Owns the promotion overlays: registers the ones the settings name, hands every location the
// host reports to each of them in registration order, and registers the verbs that concern
// overlays and the player's stored choices ("setVar", "openApp", "closeOverlay", "close",
// "rewardedVideoFail", "rewardedVideoSuccess"). One instance behind static operations, made by
// the first of them and kept for the life of the application; overlays are never removed.
class OverlayManager {
public:
    // One overlay: its name, optionally followed by the vertical and the horizontal alignment,
    // separated by ",". Starts loading the overlay's module at once.
    static void registerOverlay(const std::string& registration);
    // Every overlay sees the location, in registration order, before this returns.
    static void checkOverlaysWithGameLocation(const std::string& location);
    // The application is active again: nothing to do.
    static void onActivate();

    // Puts the manager behind the host's overlays seam, through which the rest of the host
    // reports locations; a seam that holds something already is left as it is. The manager
    // itself is made by the first report.
    static void installSeam();

    // The overlays in registration order.
    static std::vector<std::shared_ptr<XMLOverlay>> overlays();

    // The surroundings new overlays get: the host's stage and the overlay menus.
    static XMLOverlay::Environment defaultEnvironment();
    // Tests: forgets the instance and its overlays (the verbs stay registered until the verb
    // table is cleared); new overlays get this environment (none: the default one).
    static void resetForTesting(std::optional<XMLOverlay::Environment> environment = std::nullopt);

private:
    OverlayManager();
    static OverlayManager& instance();
    void registerVerbs();
    void closeOverlay(const std::string& name);

    std::vector<std::shared_ptr<XMLOverlay>> overlays_;
};

}  // namespace qvgamewrapper::overlays
