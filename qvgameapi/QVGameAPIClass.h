#pragma once
#include <memory>

namespace rt {
class ClassObject;
class ModuleScope;
}  // namespace rt

namespace qvgameapi {

class QVGameAPIClassState;

// The class object "com.quorvane.qvgameapi.QVGameAPI" through which the wrapper reaches the
// API by name: the fields platform, playerName, wrapperAPI, gameHandlesBackButton, config
// (an object with the three button flags, none before create) and the constant VERSION, and
// the functions __containerReady(callback), __onContainerMessage(type, list) and __dispose().
// The functions run as the game module's code. Constructing the class by name fails: only
// create makes the instance.
std::shared_ptr<rt::ClassObject> makeQVGameAPIClass(const std::shared_ptr<QVGameAPIClassState>& state);

// Defines the class in the load's domain, over that load's API state. A game module's code
// bundle calls it from its installer; false when the domain already had the name.
bool registerQVGameAPIClass(rt::ModuleScope& scope);

}  // namespace qvgameapi
