#pragma once
#include <string>

#include "qvgamewrapper/ui/ICommand.h"

namespace qvgamewrapper {

class MultiAppController;

// A picker button's game start: the game host loads the module at `gameURL` (after the splash
// unless the context skips it) and the picker goes off the stage.
class StartGameCommand final : public ui::ICommand {
public:
    static constexpr const char* LABEL_PREFIX = "StartGameCommand: ";

    // The controller outlives the command: the command lives on one of the picker's buttons.
    StartGameCommand(MultiAppController& controller, std::string gameURL);

    std::string getLabel() const override { return label_; }
    void execute() override;
    const std::string& gameURL() const { return gameURL_; }

private:
    MultiAppController& controller_;
    std::string gameURL_;
    std::string label_;
};

}  // namespace qvgamewrapper
