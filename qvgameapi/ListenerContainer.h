#pragma once
#include <memory>
#include <string>

#include "qvgameapi/QVListener.h"

namespace qvgameapi {

class QVGameAPIInstance;

// The record of one listener registered through the API, kept so that disposing the API can
// take every listener it registered off its event source again.
class ListenerContainer {
public:
    ListenerContainer(std::weak_ptr<QVGameAPIInstance> target, std::string type, QVListener listener, bool useCapture);

    const std::string& type() const { return type_; }
    const QVListener& listener() const { return listener_; }
    bool useCapture() const { return useCapture_; }

    bool equals(const std::string& type, const QVListener& listener, bool useCapture) const;
    // Unregisters the listener when its target still listens for the type, then forgets
    // type, listener and target.
    void dispose();

private:
    std::weak_ptr<QVGameAPIInstance> target_;
    std::string type_;
    QVListener listener_;
    bool useCapture_;
};

}  // namespace qvgameapi
