#pragma once
#include <string>

namespace qvgamewrapper {

// Switches the touch input of a game drawn by the GPU display framework off and on, while a
// screen of the host covers it. The framework's main class (QVGameWrapper's gpuFrameworkClass,
// found when the game was bound) holds its current instance as the static member "current";
// that instance's "root" is the display root whose Boolean "touchable" decides whether it takes
// touches. A game without the framework, or a framework object that lacks one of these members,
// is left alone: a debug line names who asked (`requester`) and why nothing was done.
class GpuFrameworkInput {
public:
    static void block(const std::string& requester);
    static void unblock(const std::string& requester);

private:
    static void setTouchable(bool touchable, const std::string& requester);
};

}  // namespace qvgamewrapper
