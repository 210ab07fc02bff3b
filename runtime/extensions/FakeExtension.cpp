/*
 * Plays the native side of an extension from a table of prepared replies. Installing registers a
 * factory that leads to open(), which checks the type, remembers the sink and hands out a Context;
 * that Context logs its calls and disposal in the shared fake, so the counts cover all its
 * contexts together.
 */
#include "runtime/extensions/FakeExtension.h"

namespace rt {

class FakeExtension::Context final : public NativeContext {
public:
    Context(std::shared_ptr<FakeExtension> owner, std::string type) : owner_(std::move(owner)), type_(std::move(type)) {}

    Value call(const std::string& name, const ValueList& args) override {
        // Logged before the reply is looked up, so calls that fail or have no answer are recorded
        // too.
        owner_->calls_.push_back({type_, name, args});
        auto it = owner_->replies_.find(name);
        if (it == owner_->replies_.end()) return Value();
        Reply reply = it->second;  // a reply may change the fake's answers
        return reply(args);
    }
    void dispose() override {
        // Counts a context once, however often it is disposed.
        if (!disposed_) ++owner_->disposed_;
        disposed_ = true;
    }

private:
    std::shared_ptr<FakeExtension> owner_;
    std::string type_;
    bool disposed_ = false;
};

void FakeExtension::install(const std::string& extensionId) { install(ExtensionRegistry::instance(), extensionId); }

void FakeExtension::install(ExtensionRegistry& registry, const std::string& extensionId) {
    // The registry's factory does not keep the fake alive, but an open Context does. Once the fake
    // is gone the id stays installed and opening gives null.
    std::weak_ptr<FakeExtension> weak = weak_from_this();
    registry.install(extensionId, [weak](const std::string& type, std::shared_ptr<StatusSink> status) {
        auto self = weak.lock();
        return self ? self->open(type, std::move(status)) : nullptr;
    });
}

std::shared_ptr<NativeContext> FakeExtension::open(const std::string& contextType, std::shared_ptr<StatusSink> status) {
    if (!accepted_.empty() && !accepted_.count(contextType)) return nullptr;
    ++opened_;
    sinks_.push_back(status);
    return std::make_shared<Context>(shared_from_this(), contextType);
}

void FakeExtension::answer(const std::string& name, Value value) {
    replies_[name] = [value](const ValueList&) { return value; };
}

void FakeExtension::answer(const std::string& name, Reply reply) { replies_[name] = std::move(reply); }

void FakeExtension::fail(const std::string& name, std::string message) {
    replies_[name] = [message](const ValueList&) -> Value { throw ScriptError(message); };
}

void FakeExtension::raiseStatus(const std::string& code, const std::string& level) {
    std::erase_if(sinks_, [](const auto& weak) { return weak.expired(); });
    // Iterates over a copy, because raising a status could open another context and grow sinks_
    // during the loop.
    auto sinks = sinks_;
    for (auto& weak : sinks)
        if (auto sink = weak.lock()) sink->raise(code, level);
}

std::vector<FakeExtension::Call> FakeExtension::callsOf(const std::string& name) const {
    std::vector<Call> out;
    for (const auto& c : calls_)
        if (c.name == name) out.push_back(c);
    return out;
}

}  // namespace rt
