#pragma once
#include <string>

#include "qvgamewrapper/seams/Seam.h"

namespace qvgamewrapper::seams {

// The player-retention features (the e-mail opt-in) as the game-state fan-out and the
// interstitial manager meet them; start-up installs the retention manager's entry here.
class IRetentionManager {
public:
    virtual ~IRetentionManager() = default;
    virtual void receiveGameState(const std::string& state) = 0;
    // Shows the e-mail sign-up offer if it is due; true while it is showing. Without an
    // e-mail opt-in there is nothing to show.
    virtual bool showEmailSignUpAd() { return false; }
};

using RetentionManagerSeam = Seam<IRetentionManager>;

}  // namespace qvgamewrapper::seams
