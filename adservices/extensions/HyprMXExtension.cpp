/*
 * Joins two separate sources in one event dispatcher: status reports from the extension context
 * and launch arguments from the application. Both are sent on as events whose type is the received
 * string, so listeners subscribe by that string. Commands go the other way, straight to the
 * context, which the constructor has made sure exists.
 */
#include "adservices/extensions/HyprMXExtension.h"

#include <stdexcept>

#include "runtime/core/Trace.h"
#include "runtime/events/Event.h"
#include "runtime/system/NativeApplication.h"

namespace adservices::extensions {

HyprMXExtension::HyprMXExtension() {
    rt::Trace::trace("HyprMXExtension::contructor v1.3");
    context_ = rt::ExtensionContext::create(EXTENSION_ID);
    if (!context_) throw std::runtime_error(std::string(EXTENSION_ID) + " is not installed");
    context_->addEventListener(rt::StatusEvent::STATUS, [this](rt::Event& event) {
        if (auto* status = event.as<rt::StatusEvent>()) onStatusEvent(status->code);
    });
    auto application = rt::NativeApplication::instance();
    // Held weakly, so this object does not keep the application alive; the handle below is what
    // the destructor needs to unsubscribe.
    application_ = application;
    invokeListener_ = application->addEventListener(rt::InvokeEvent::INVOKE, [this](rt::Event& event) {
        if (auto* invoke = event.as<rt::InvokeEvent>()) onInvoke(invoke->arguments);
    });
}

HyprMXExtension::~HyprMXExtension() {
    // The invoke listener captures this object, so it has to be removed before the object goes.
    if (auto application = application_.lock()) application->removeEventListener(rt::InvokeEvent::INVOKE, invokeListener_);
}

void HyprMXExtension::init(const std::string& distributorId, const std::string& propertyId) {
    context_->call("initFunctionKey", distributorId, propertyId);
}

void HyprMXExtension::overrideUserId(const std::string& userId) { context_->call("overrideFunctionKey", userId); }

void HyprMXExtension::prepare() { context_->call("prepareFunctionKey"); }

void HyprMXExtension::show() { context_->call("showFunctionKey"); }

void HyprMXExtension::onStatusEvent(const std::string& code) {
    rt::Trace::trace("HyprMXExtension::onStatusEvent - " + code);
    // Other codes end here, traced but not dispatched; even "onOfferCompleted" would be dropped if
    // it came as a status.
    if (code != EVENT_OFFER_AVAILABLE && code != EVENT_NO_OFFERS_AVAILABLE && code != EVENT_ERROR) return;
    rt::Event event(code);
    dispatchEvent(event);
}

// Each launch of the application names, as its first argument, what became of the last offer.
void HyprMXExtension::onInvoke(const rt::ValueList& arguments) {
    // A plain launch carries no arguments and dispatches nothing.
    if (arguments.empty()) return;
    rt::Event event(arguments.front().toText());
    dispatchEvent(event);
}

}  // namespace adservices::extensions
