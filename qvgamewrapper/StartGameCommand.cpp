/*
 * Has the controller load one game, then hide the picker.
 */
#include "qvgamewrapper/StartGameCommand.h"

#include "qvgamewrapper/MultiAppController.h"

namespace qvgamewrapper {

// label_ reads the member, not the moved-from parameter, so gameURL_ must stay declared before it.
StartGameCommand::StartGameCommand(MultiAppController& controller, std::string gameURL)
    : controller_(controller), gameURL_(std::move(gameURL)), label_(LABEL_PREFIX + gameURL_) {}

void StartGameCommand::execute() {
    controller_.loadGame(gameURL_);
    controller_.hidePicker();
}

}  // namespace qvgamewrapper
