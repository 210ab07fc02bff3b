#pragma once
#include <string>

namespace qvgamewrapper::ui {

// Something a button runs. The label is shown only on the test console's buttons.
class ICommand {
public:
    virtual ~ICommand() = default;
    virtual std::string getLabel() const = 0;
    virtual void execute() = 0;
};

}  // namespace qvgamewrapper::ui
