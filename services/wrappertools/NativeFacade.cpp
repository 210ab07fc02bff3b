/*
 * Turns calls on a lazily created extension context into results with a status, so callers need no
 * exception handling of their own.
 */
#include "services/wrappertools/NativeFacade.h"

#include <exception>

namespace services {

NativeFacade::NativeFacade(std::string extensionId, std::string contextType)
    : extensionId_(std::move(extensionId)), contextType_(std::move(contextType)) {}

rt::ExtensionContext* NativeFacade::context() {
    if (!created_) {
        // Set before creation and whatever creation returns, so a missing extension is not looked
        // up again on each call.
        created_ = true;
        context_ = rt::ExtensionContext::create(extensionId_, contextType_);
    }
    return context_.get();
}

NativeResult NativeFacade::call(const std::string& name, const rt::ValueList& args) {
    NativeResult result;
    rt::ExtensionContext* ctx = context();
    // The result's status starts as NoExtension, so it is returned untouched.
    if (!ctx) return result;
    try {
        result.value = ctx->callWithList(name, args);
        result.status = NativeResult::Status::Answered;
    } catch (const std::exception& e) {
        result.status = NativeResult::Status::Failed;
        result.error = e.what();
    }
    return result;
}

void NativeFacade::reset() {
    context_.reset();
    created_ = false;
}

}  // namespace services
