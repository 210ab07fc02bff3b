#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "qvgamewrapper/ApiProxy.h"
#include "qvgamewrapper/AppController.h"
#include "qvgamewrapper/GameWrapper.h"
#include "runtime/dynamic/ClassObject.h"

namespace adservices::testing {

// Binds the controller's game host to a stand-in game whose bridge class hands every message
// it is sent to `onMessage` (a call without arguments as "").
inline void bindRecordingGame(qvgamewrapper::AppController& controller,
                              std::function<void(const std::string&)> onMessage) {
    auto bridge = std::make_shared<rt::ClassObject>(qvgamewrapper::GameWrapper::API_CLASS_NAME);
    bridge->method("__onContainerMessage", [onMessage = std::move(onMessage)](const rt::ValueList& args) {
        onMessage(args.empty() ? std::string() : args[0].toText());
        return rt::Value();
    });
    controller.gameWrapper().apiProxy = std::make_shared<qvgamewrapper::ApiProxy>(bridge, rt::Value());
}

}  // namespace adservices::testing
