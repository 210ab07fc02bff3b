#pragma once
#include <memory>
#include <string>

#include "runtime/dynamic/Value.h"
#include "runtime/extensions/ExtensionContext.h"

namespace services {

// What one call through a facade came to: no extension to ask, a call that failed, or an answer.
struct NativeResult {
    enum class Status { NoExtension, Failed, Answered };
    Status status = Status::NoExtension;
    rt::Value value;
    std::string error;

    bool noExtension() const { return status == Status::NoExtension; }
    bool answered() const { return status == Status::Answered; }
    // The answer when it is text; none when there is no answer or it is of another kind.
    const std::string* text() const { return answered() ? value.text() : nullptr; }
};

// The one native-extension context behind a facade. It is created from the extension id and
// context type the first time the facade needs it and kept for the run; an extension missing
// at that moment stays missing. Calls never throw: a failure comes back as Status::Failed.
class NativeFacade {
public:
    NativeFacade(std::string extensionId, std::string contextType);

    // The context; none when the extension is not installed.
    rt::ExtensionContext* context();
    NativeResult call(const std::string& name, const rt::ValueList& args = {});

    // Forgets the context, so the next use creates it afresh (tests).
    void reset();

    const std::string& extensionId() const { return extensionId_; }

private:
    std::string extensionId_;
    std::string contextType_;
    bool created_ = false;
    std::shared_ptr<rt::ExtensionContext> context_;
};

}  // namespace services
