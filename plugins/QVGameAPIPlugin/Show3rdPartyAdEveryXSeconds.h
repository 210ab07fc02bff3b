#pragma once
#include <string>

#include "engine/functions/FunctionBase.h"
#include "runtime/core/EventLoop.h"

namespace lumora::bridge {

// Starts the game's one repeating full-screen advert: every tick asks the wrapper for an
// advert. The action object is shared by every node that uses it, so the latest run sets the
// one period for the whole game. The timer belongs to the game module that started it and
// ends with it.
class Show3rdPartyAdEveryXSeconds : public FunctionBase {
public:
    static constexpr double kDefaultPeriodSeconds = 10;
    // Shorter periods are raised to this, so a period of 0 does not ask for an advert every frame.
    static constexpr double kMinimumPeriodSeconds = 5;

    explicit Show3rdPartyAdEveryXSeconds(const std::string& key);
    ~Show3rdPartyAdEveryXSeconds() override;
    bool execute(VariableBase* node, const Arguments& arguments) override;

    // The period a run starts, in seconds, for the argument's own text (none: the default);
    // negative, infinite and not-a-number periods give none: no timer.
    static double periodFor(const std::string* text);
    bool timerRunning() const;

private:
    void stop();

    std::string key_;
    rt::EventLoop* loop_ = nullptr;
    rt::EventLoop::Id t_ = 0;
};

}  // namespace lumora::bridge
