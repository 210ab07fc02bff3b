/*
 * Writes the touch flag of the GPU framework's display root, reaching it by member names at run
 * time. Both public calls go through setTouchable and differ only in the value they pass. Requests
 * are not counted, so the last call wins and one unblock ends several blocks. Exceptions become
 * debug lines and do not reach the caller.
 */
#include "qvgamewrapper/GpuFrameworkInput.h"

#include <exception>

#include "qvgamewrapper/QVGameWrapper.h"
#include "runtime/dynamic/ClassObject.h"
#include "runtime/dynamic/Object.h"

namespace qvgamewrapper {

void GpuFrameworkInput::block(const std::string& requester) { setTouchable(false, requester); }

void GpuFrameworkInput::unblock(const std::string& requester) { setTouchable(true, requester); }

void GpuFrameworkInput::setTouchable(bool touchable, const std::string& requester) {
    const char* what = touchable ? " - unblocking input" : " - blocking input";
    QVGameWrapper* root = QVGameWrapper::instance;
    if (!root || !root->usesGpuFramework || !root->gpuFrameworkClass) {
        QVGameWrapper::textDebug(requester + what + ": the game does not use the GPU framework");
        return;
    }
    try {
        std::shared_ptr<rt::Object> current = root->gpuFrameworkClass->get("current").object();
        std::shared_ptr<rt::Object> display = current ? current->get("root").object() : nullptr;
        // A missing object and a refused write both fall through to the message below; success
        // returns here.
        if (display && display->set("touchable", rt::Value(touchable))) {
            QVGameWrapper::textDebug(requester + what);
            return;
        }
        QVGameWrapper::textDebug(requester + what + ": the GPU framework has no current root");
    } catch (const std::exception& e) {
        QVGameWrapper::textDebug(requester + what + " failed: " + e.what());
    }
}

}  // namespace qvgamewrapper
