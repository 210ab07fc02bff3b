#include "engine/EngineContext.h"

#include "engine/ClipFileReloader.h"
#include "engine/LibraryReloader.h"
#include "engine/MovieClipAccess.h"
#include "engine/ViewPort.h"
#include "engine/variables/VariableBase.h"
#include "runtime/text/StyleSheet.h"

namespace lumora {
namespace {
std::unique_ptr<EngineContext>& slot() {
    static std::unique_ptr<EngineContext> context;
    return context;
}
}  // namespace

EngineContext::EngineContext()
    : clipLoader(std::make_unique<ClipFileReloader>()),
      clips(std::make_unique<MovieClipAccess>()),
      hooks_(std::make_unique<EngineHooks>()) {
    settings.styleSheet = std::make_shared<rt::StyleSheet>();
    settings.gameViewPort = ViewPort::create();
}

EngineContext::~EngineContext() {
    // Re-loads in flight go first so no completion reaches a half-destroyed engine.
    library.reloaders.clear();
}

EngineContext& EngineContext::current() {
    auto& context = slot();
    if (!context) context = std::make_unique<EngineContext>();
    return *context;
}

void EngineContext::reset() {
    // Destroying nodes may ask for the context again (a display object's last listener), so the
    // old context is taken out of the slot before it goes.
    std::unique_ptr<EngineContext> old = std::move(slot());
    old.reset();
    slot().reset();
}

std::unique_ptr<EngineContext> EngineContext::detach() { return std::move(slot()); }

EngineContext* EngineContext::peek() { return slot().get(); }

void EngineContext::setHooks(std::unique_ptr<EngineHooks> hooks) {
    hooks_ = hooks ? std::move(hooks) : std::make_unique<EngineHooks>();
}

}  // namespace lumora
