#pragma once
#include <memory>

namespace lumora {

class Trigger;

// One pending delayed run of a trigger: a one-shot timer on the application's loop, started
// at construction, that runs the trigger once when it fires. Nothing can cancel it; if the
// engine that started it is gone by then, it does nothing.
class RunThisTriggerInTime {
public:
    // Starts the pending run; false (and a message to the error sink) when there is no loop.
    static bool start(Trigger* trigger, double seconds);
    void runItNow();

private:
    RunThisTriggerInTime(Trigger* trigger, std::weak_ptr<int> engineAlive)
        : trigger_(trigger), engineAlive_(std::move(engineAlive)) {}
    Trigger* trigger_;
    std::weak_ptr<int> engineAlive_;
};

}  // namespace lumora
