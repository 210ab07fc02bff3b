#pragma once
#include <functional>
#include <memory>

namespace qvgameapi {

class QVGameEvent;

// A listener function with an identity: registering, finding and removing a listener compare
// the handle, the way listeners are compared by reference in a script runtime.
using QVListener = std::shared_ptr<const std::function<void(QVGameEvent&)>>;

inline QVListener makeListener(std::function<void(QVGameEvent&)> fn) {
    return std::make_shared<const std::function<void(QVGameEvent&)>>(std::move(fn));
}

}  // namespace qvgameapi
