#pragma once
#include <string>

#include "engine/functions/FunctionBase.h"

namespace lumora::audio {

// The piece actions: play (looping unless the piece says otherwise), play once, and stop.
// Play acts on the piece its argument stands for; play once and stop on the argument itself.
// A missing argument, or one that is not a piece, gives false and does nothing.
class AudioAction : public FunctionBase {
public:
    enum class Operation { Play, PlayOnce, Stop };

    AudioAction(Operation operation, const std::string& key, std::string label, std::string englishCode);
    bool execute(VariableBase* node, const Arguments& arguments) override;

private:
    Operation operation_;
};

}  // namespace lumora::audio
