/*
 * Loads the game at start; on quit, the base class's handling runs before quitApp.
 */
#include "qvgamewrapper/SingleAppController.h"

#include "qvgamewrapper/GameWrapper.h"

namespace qvgamewrapper {

void SingleAppController::start() { loadGame(GameWrapper::GAME_URL); }

void SingleAppController::onGameQuit() {
    AppController::onGameQuit();
    quitApp();
}

}  // namespace qvgamewrapper
