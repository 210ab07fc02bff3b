#pragma once

namespace qvgamewrapper {

// The controller that runs the application once start-up is done; start-up creates it and
// calls start() as its last step.
class AppController {
public:
    virtual ~AppController() = default;
    virtual void start() {}
};

}  // namespace qvgamewrapper
