/*
 * Opens the vendor's context once, at construction, and turns its status events into plain
 * code-and-level callbacks.
 */
#include "adservices/extensions/VendorExtension.h"

#include <stdexcept>

#include "runtime/events/Event.h"

namespace adservices::extensions {

// The id is declared before the context, so it is already filled when the context is created from
// it.
VendorExtension::VendorExtension(std::string extensionId, bool required)
    : extensionId_(std::move(extensionId)), context_(rt::ExtensionContext::create(extensionId_)) {
    if (!context_ && required) throw std::runtime_error(extensionId_ + " is not installed");
}

void VendorExtension::onStatus(StatusListener listener) {
    if (!context_) return;
    context_->addEventListener(rt::StatusEvent::STATUS, [listener = std::move(listener)](rt::Event& event) {
        if (auto* status = dynamic_cast<rt::StatusEvent*>(&event)) listener(status->code, status->level);
    });
}

}  // namespace adservices::extensions
