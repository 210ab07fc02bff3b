/*
 * Remembers the type, listener and capture setting of one registration, so that the same three
 * values can find it again for removal.
 */
#include "qvgameapi/ListenerContainer.h"

#include "qvgameapi/QVGameAPIInstance.h"

namespace qvgameapi {

ListenerContainer::ListenerContainer(std::weak_ptr<QVGameAPIInstance> target, std::string type, QVListener listener,
                                     bool useCapture)
    : target_(std::move(target)), type_(std::move(type)), listener_(std::move(listener)), useCapture_(useCapture) {}

bool ListenerContainer::equals(const std::string& type, const QVListener& listener, bool useCapture) const {
    return type_ == type && listener_ == listener && useCapture_ == useCapture;
}

void ListenerContainer::dispose() {
    // This must run before the fields are cleared, since they form the lookup key; a second
    // dispose finds no target and does nothing more.
    if (auto target = target_.lock(); target && target->hasEventListener(type_))
        target->unregisterListener(type_, listener_, useCapture_);
    type_.clear();
    listener_.reset();
    target_.reset();
}

}  // namespace qvgameapi
