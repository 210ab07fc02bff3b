#include "qvgamewrapper/PlainGameController.h"

#include "runtime/core/Trace.h"
#include "runtime/display/Stage.h"
#include "runtime/modules/Loader.h"
#include "runtime/system/NativeApplication.h"

namespace qvgamewrapper {

void PlainGameController::start() {
    auto host = host_.lock();
    if (!host || loader_) return;
    loader_ = std::make_shared<rt::Loader>();
    std::weak_ptr<rt::Loader> weak = loader_;
    auto info = loader_->contentLoaderInfo();
    // The stage runs at the game's frame rate, as it would with the game as the root.
    info->addEventListener(rt::Event::COMPLETE, [weak](rt::Event&) {
        auto loader = weak.lock();
        if (loader && loader->stage()) loader->stage()->setFrameRate(loader->contentLoaderInfo()->frameRate());
    });
    // Without its game the application has nothing to show: the reason goes to the user and
    // the application ends with status 1, as for a root module that cannot run.
    auto report = [](rt::Event& e) {
        auto* error = e.as<rt::ErrorEvent>();
        rt::Trace::error(error ? error->text : "the game module " + std::string(kGameModule) + " could not run");
        rt::NativeApplication::instance()->exit(1);
    };
    info->addEventListener(rt::ErrorEvent::IO_ERROR, report);
    info->addEventListener(rt::ErrorEvent::SECURITY_ERROR, report);
    host->addChildAt(loader_, 0);
    rt::Trace::trace(std::string("Loading the game module ") + kGameModule);
    loader_->load(kGameModule);
}

}  // namespace qvgamewrapper
