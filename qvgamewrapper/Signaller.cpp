#include "qvgamewrapper/Signaller.h"

namespace qvgamewrapper {

void Signaller::bind(Callback callback) {
    if (callback) callbacks_.push_back(std::move(callback));
}

void Signaller::dispatch(const std::string& name) const {
    // A listener may bind another while it runs; that one hears the next name, not this one.
    const size_t count = callbacks_.size();
    for (size_t i = 0; i < count; ++i) {
        Callback callback = callbacks_[i];
        callback(name);
    }
}

}  // namespace qvgamewrapper
