#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "runtime/dynamic/Value.h"
#include "runtime/extensions/ExtensionContext.h"

namespace services {

// The common part of the front of one outside service reached through a native extension: its
// context, opened once when the front is made (none when the extension is not installed), its
// status reports, and calls that never throw. A call that fails on the native side writes a
// debug line naming the extension and the call (never its arguments) and gives no answer.
class ServiceFront {
public:
    using StatusListener = std::function<void(const std::string& code, const std::string& level)>;

    explicit ServiceFront(std::string extensionId, std::string contextType = "");
    virtual ~ServiceFront() = default;
    ServiceFront(const ServiceFront&) = delete;
    ServiceFront& operator=(const ServiceFront&) = delete;

    bool installed() const { return context_ != nullptr; }
    const std::string& extensionId() const { return extensionId_; }

    // Every status report, code and level, as it arrives on the event loop. Nothing without a
    // context.
    void onStatus(StatusListener listener);

protected:
    // The answer; none without a context or when the call failed.
    std::optional<rt::Value> call(const std::string& name, const rt::ValueList& args = {});
    // A support question: true only for the Boolean answer true.
    bool ask(const std::string& name);
    // Like call, but a failure's debug line leaves out the native side's message too (for
    // calls whose arguments are secrets the message might repeat).
    void callQuietly(const std::string& name, const rt::ValueList& args);

private:
    std::optional<rt::Value> invoke(const std::string& name, const rt::ValueList& args, bool quiet);

    std::string extensionId_;
    std::shared_ptr<rt::ExtensionContext> context_;
};

}  // namespace services
