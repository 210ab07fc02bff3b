#pragma once
#include <memory>
#include <string>

#include "runtime/dynamic/Value.h"

namespace rt {
class ClassObject;
}

namespace qvgamewrapper {

// The handle of one bound game: its bridge class, reached only by name through its static
// members, and the host's command callback that the class is handed in the handshake.
// Whatever the game's code raises while it handles a call reaches the caller.
class ApiProxy {
public:
    ApiProxy(std::shared_ptr<rt::ClassObject> apiClass, rt::Value commandCallback);

    // The handshake: the class's __containerReady with the command callback. The game may send
    // its first command ("qvGameReady") before this returns.
    void tellGameAPIReady();
    // One message through the class's __onContainerMessage, with the argument list [0].
    void notifyGame(const std::string& message);
    // The class's __dispose, when it has one.
    void dispose();

    // The bridge class found by name in the game module's definitions.
    const std::shared_ptr<rt::ClassObject> apiClass;

private:
    rt::Value callback_;
};

}  // namespace qvgamewrapper
