#include "adservices/airconnector/Plexar.h"

#include <exception>
#include <stdexcept>

#include "adservices/airconnector/PlexarEvent.h"
#include "runtime/core/Trace.h"
#include "runtime/events/Event.h"
#include "runtime/extensions/ExtensionContext.h"

namespace adservices::airconnector {

std::shared_ptr<Plexar> Plexar::getInstance() {
    if (!mInstance) mInstance = std::make_shared<Plexar>();
    return mInstance;
}

void Plexar::reset() { mInstance.reset(); }

Plexar::Plexar() {
    if (mInstance) throw std::logic_error(SINGLETON_ERROR);
    mPlexarExtensionContext = rt::ExtensionContext::create(EXTENSION_ID);
    if (!mPlexarExtensionContext)
        throw std::runtime_error(std::string("The connector extension ") + EXTENSION_ID + " is not installed");
    mPlexarExtensionContext->call("initialize");
    // The context lives no longer than this connector, so the listener never outlives it.
    mPlexarExtensionContext->addEventListener(rt::StatusEvent::STATUS, [this](rt::Event& event) { handleStatusEvent(event); });
}

Plexar::~Plexar() {
    if (mPlexarExtensionContext) mPlexarExtensionContext->removeAllEventListeners();
}

void Plexar::setEventDispatcher(std::shared_ptr<rt::EventDispatcher> eventDispatcher) {
    mEventDispatcher = std::move(eventDispatcher);
}

void Plexar::handleStatusEvent(rt::Event& event) {
    auto* status = event.as<rt::StatusEvent>();
    // Held for the dispatch: a listener may hand in another target.
    std::shared_ptr<rt::EventDispatcher> target = mEventDispatcher;
    if (!status || !target) return;
    PlexarEvent translated(status->code, status->level, false, false);
    target->dispatchEvent(translated);
}

std::optional<rt::Value> Plexar::call(const char* name, rt::ValueList args) {
    std::shared_ptr<rt::ExtensionContext> context = mPlexarExtensionContext;
    if (!context || context->disposed()) return std::nullopt;
    try {
        return context->callWithList(name, args);
    } catch (const std::exception& e) {
        // The native side's error ends here: the game's call and the game-state fan-out go on.
        rt::Trace::error(std::string("connector ") + EXTENSION_ID + ": the call " + name + " failed: " + e.what());
        return std::nullopt;
    }
}

}  // namespace adservices::airconnector
