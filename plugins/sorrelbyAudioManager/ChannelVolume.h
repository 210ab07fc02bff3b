#pragma once
#include <string>

#include "engine/functions/FunctionBase.h"

namespace lumora::audio {

class Setup;

// Setting and reading a channel's volume. Setting clamps to 0..2 (not-a-number counts as 0),
// stores the volume and applies it at once to every piece of exactly that channel; reading
// writes the stored volume as number text into the node it runs for.
class ChannelVolume : public FunctionBase {
public:
    enum class Operation { Set, Get };

    ChannelVolume(Setup& manager, Operation operation, const std::string& key, std::string label,
                  std::string englishCode);
    bool execute(VariableBase* node, const Arguments& arguments) override;

    static double clampVolume(double volume);

private:
    Setup& manager_;
    Operation operation_;
};

}  // namespace lumora::audio
