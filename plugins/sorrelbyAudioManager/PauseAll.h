#pragma once

#include "engine/functions/FunctionBase.h"

namespace lumora::audio {

// The two system actions: pause or unpause every audio piece of the engine, in node order.
// They ignore their caller and arguments, so other code may run them with neither.
class PauseAll : public FunctionBase {
public:
    explicit PauseAll(bool pause) : pause_(pause) {}
    bool execute(VariableBase* node, const Arguments& arguments) override;

private:
    bool pause_;
};

}  // namespace lumora::audio
