#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "runtime/extensions/ExtensionRegistry.h"

namespace rt {

// A stand-in native extension for tests: records every call, answers as told and raises status
// events on command. Install it under the extension id its front expects.
class FakeExtension : public std::enable_shared_from_this<FakeExtension> {
public:
    struct Call {
        std::string contextType;
        std::string name;
        ValueList args;
    };
    using Reply = std::function<Value(const ValueList&)>;

    static std::shared_ptr<FakeExtension> create() { return std::shared_ptr<FakeExtension>(new FakeExtension()); }

    // Installs the fake under `extensionId` (in the application's registry by default).
    void install(const std::string& extensionId);
    void install(ExtensionRegistry& registry, const std::string& extensionId);

    // Only these context types open (none given: every type opens).
    void acceptOnly(std::set<std::string> contextTypes) { accepted_ = std::move(contextTypes); }

    // How calls of a name are answered: a fixed value, a function of the arguments, or a
    // failure. Calls of other names give undefined.
    void answer(const std::string& name, Value value);
    void answer(const std::string& name, Reply reply);
    void fail(const std::string& name, std::string message);

    // Raises a status event on every open context.
    void raiseStatus(const std::string& code, const std::string& level);

    const std::vector<Call>& calls() const { return calls_; }
    // The calls of one name, in order.
    std::vector<Call> callsOf(const std::string& name) const;
    int contextsOpened() const { return opened_; }
    int contextsDisposed() const { return disposed_; }

private:
    FakeExtension() = default;
    class Context;
    std::shared_ptr<NativeContext> open(const std::string& contextType, std::shared_ptr<StatusSink> status);

    std::set<std::string> accepted_;
    std::map<std::string, Reply> replies_;
    std::vector<Call> calls_;
    std::vector<std::weak_ptr<StatusSink>> sinks_;
    int opened_ = 0;
    int disposed_ = 0;
};

}  // namespace rt
