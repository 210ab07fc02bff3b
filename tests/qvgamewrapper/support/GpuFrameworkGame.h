#pragma once
#include <memory>

#include "qvgamewrapper/GameWrapper.h"
#include "qvgamewrapper/QVGameWrapper.h"
#include "runtime/dynamic/ClassObject.h"
#include "runtime/dynamic/MemberTable.h"

namespace qvgamewrapper::testing {

// A host root whose game is drawn by the GPU framework: the framework's class carries its
// current instance, whose root has the "touchable" flag the host switches off while its own
// screens cover the game.
struct GpuFrameworkGame {
    GpuFrameworkGame() {
        display->field("touchable", rt::Value(true));
        current->field("root", rt::Value(std::static_pointer_cast<rt::Object>(display)));
        framework->field("current", rt::Value(std::static_pointer_cast<rt::Object>(current)));
        wrapperRoot->usesGpuFramework = true;
        wrapperRoot->gpuFrameworkClass = framework;
    }
    bool touchable() const { return display->get("touchable").toBoolean(); }

    std::shared_ptr<QVGameWrapper> wrapperRoot = std::make_shared<QVGameWrapper>();
    std::shared_ptr<rt::MemberTable> display = std::make_shared<rt::MemberTable>();
    std::shared_ptr<rt::MemberTable> current = std::make_shared<rt::MemberTable>();
    std::shared_ptr<rt::ClassObject> framework =
        std::make_shared<rt::ClassObject>(GameWrapper::GPU_FRAMEWORK_CLASS_NAME);
};

}  // namespace qvgamewrapper::testing
