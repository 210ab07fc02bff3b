#include "qvgamewrapper/ApiProxy.h"

#include "runtime/dynamic/ClassObject.h"

namespace qvgamewrapper {

ApiProxy::ApiProxy(std::shared_ptr<rt::ClassObject> cls, rt::Value commandCallback)
    : apiClass(std::move(cls)), callback_(std::move(commandCallback)) {}

// Each call holds the class and its arguments itself: the game may ask the host to quit while
// it handles the call, and the host then drops this proxy.

void ApiProxy::tellGameAPIReady() {
    std::shared_ptr<rt::ClassObject> cls = apiClass;
    rt::Value callback = callback_;
    if (cls) cls->call("__containerReady", {callback});
}

void ApiProxy::notifyGame(const std::string& message) {
    std::shared_ptr<rt::ClassObject> cls = apiClass;
    if (cls) cls->call("__onContainerMessage", {rt::Value(message), rt::Value(rt::ValueList{rt::Value(0)})});
}

void ApiProxy::dispose() {
    std::shared_ptr<rt::ClassObject> cls = apiClass;
    if (cls && cls->hasMember("__dispose")) cls->call("__dispose", {});
}

}  // namespace qvgamewrapper
