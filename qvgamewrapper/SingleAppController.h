#pragma once

#include "qvgamewrapper/AppController.h"

namespace qvgamewrapper {

// Hosts the one packaged game module: start() loads it, and when the game quits the
// application ends with it.
class SingleAppController final : public AppController {
public:
    using AppController::AppController;

    void start() override;

protected:
    void onGameQuit() override;
};

}  // namespace qvgamewrapper
