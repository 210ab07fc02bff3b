/*
 * Holds its own shared reference to the app controller while notifying it; with no controller set,
 * the message goes nowhere.
 */
#include "adservices/airconnector/TellGame.h"

#include <memory>

#include "qvgamewrapper/AppController.h"
#include "qvgamewrapper/QVGameWrapper.h"

namespace adservices::airconnector {

void tellGame(const std::string& message) {
    if (std::shared_ptr<qvgamewrapper::AppController> controller = qvgamewrapper::QVGameWrapper::appController)
        controller->notifyGame(message);
}

}  // namespace adservices::airconnector
