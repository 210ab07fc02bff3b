#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "runtime/dynamic/Value.h"
#include "runtime/extensions/ExtensionContext.h"

namespace adservices::extensions {

// The common part of one ad vendor's front: its extension context, opened with no context
// type, and its status reports. A required vendor whose extension is missing fails to open,
// so the adapter built on it never joins a manager; an optional one opens without a context,
// and its calls then do nothing and answer undefined.
class VendorExtension {
public:
    using StatusListener = std::function<void(const std::string& code, const std::string& level)>;

    // Throws "<id> is not installed" when `required` and the extension is missing.
    VendorExtension(std::string extensionId, bool required);
    virtual ~VendorExtension() = default;
    VendorExtension(const VendorExtension&) = delete;
    VendorExtension& operator=(const VendorExtension&) = delete;

    bool installed() const { return context_ != nullptr; }
    const std::string& extensionId() const { return extensionId_; }

    // Every status report of the vendor, code and level, as it arrives on the event loop.
    void onStatus(StatusListener listener);

protected:
    // Calls the vendor; throws when the native side raises an error.
    template <class... Args>
    rt::Value call(const std::string& name, Args&&... args) {
        if (!context_) return {};
        return context_->call(name, std::forward<Args>(args)...);
    }

private:
    std::string extensionId_;
    std::shared_ptr<rt::ExtensionContext> context_;
};

}  // namespace adservices::extensions
