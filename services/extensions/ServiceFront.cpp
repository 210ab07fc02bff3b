/*
 * Keeps one native extension context and gives subclasses ways to use it that need no null check
 * or try block. call, ask and callQuietly all end in invoke, where a missing context and a caught
 * std::exception both become an empty answer. Events travel the other way, from the same context
 * to the listeners given to onStatus.
 */
#include "services/extensions/ServiceFront.h"

#include <exception>

#include "qvgamewrapper/QVGameWrapper.h"
#include "runtime/events/Event.h"

namespace services {

// extensionId_ is declared before context_, so it is already filled when create reads it. The
// parameter has been moved from by then and must not be used in its place.
ServiceFront::ServiceFront(std::string extensionId, std::string contextType)
    : extensionId_(std::move(extensionId)), context_(rt::ExtensionContext::create(extensionId_, contextType)) {}

void ServiceFront::onStatus(StatusListener listener) {
    if (!context_) return;
    context_->addEventListener(rt::StatusEvent::STATUS, [listener = std::move(listener)](rt::Event& event) {
        if (auto* status = dynamic_cast<rt::StatusEvent*>(&event)) listener(status->code, status->level);
    });
}

std::optional<rt::Value> ServiceFront::call(const std::string& name, const rt::ValueList& args) {
    return invoke(name, args, false);
}

bool ServiceFront::ask(const std::string& name) {
    std::optional<rt::Value> answer = call(name);
    return answer && answer->isBoolean() && answer->toBoolean();
}

void ServiceFront::callQuietly(const std::string& name, const rt::ValueList& args) { invoke(name, args, true); }

std::optional<rt::Value> ServiceFront::invoke(const std::string& name, const rt::ValueList& args, bool quiet) {
    if (!context_) return std::nullopt;
    try {
        return context_->callWithList(name, args);
    } catch (const std::exception& e) {
        qvgamewrapper::QVGameWrapper::textDebug(extensionId_ + " \"" + name + "\" failed" +
                                                (quiet ? std::string() : std::string(": ") + e.what()));
    }
    return std::nullopt;
}

}  // namespace services
