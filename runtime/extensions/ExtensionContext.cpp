/*
 * Passes calls through to the native side of an extension and brings its status events back to
 * listeners. make() opens the native side with a sink that points back at the new context; calls
 * then go straight through native_, while a status travels from the sink through the loop to
 * deliver(). A null native_ is what marks the context as disposed. The sink's pointer is a plain
 * one, so it has to be cut before the context goes away.
 */
#include "runtime/extensions/ExtensionContext.h"

#include "runtime/core/EventLoop.h"

namespace rt {

// Posts status events to the loop for the context; cut off when the context goes away.
class ExtensionContext::Sink final : public StatusSink {
public:
    Sink(EventLoop* loop, OwnerId owner) : loop_(loop), owner_(owner) {}

    void raise(const std::string& code, const std::string& level) override {
        if (!loop_ || !context_) return;
        // Tagged with the context's owner, so a killed module hears nothing more.
        OwnerScope scope(owner_);
        // The waiting task holds the context weakly, so a queued event does not keep it alive; if
        // it is gone by then, lock() gives null and the event is dropped. Otherwise self keeps it
        // alive while its listeners run.
        std::weak_ptr<EventDispatcher> weak = context_->weak_from_this();
        loop_->post([weak, code, level] {
            auto self = std::static_pointer_cast<ExtensionContext>(weak.lock());
            if (self) self->deliver(code, level);
        });
    }
    void cut() { context_ = nullptr; }
    void attach(ExtensionContext* context) { context_ = context; }

private:
    EventLoop* loop_;
    OwnerId owner_;
    ExtensionContext* context_ = nullptr;
};

ExtensionContext::ExtensionContext(std::string extensionId, std::string contextType)
    : extensionId_(std::move(extensionId)), contextType_(std::move(contextType)) {}

ExtensionContext::~ExtensionContext() {
    // The native side may hold the sink longer than the context lives; once cut, raise() returns
    // before touching the pointer.
    if (sink_) sink_->cut();
    if (native_) native_->dispose();
}

std::shared_ptr<ExtensionContext> ExtensionContext::create(const std::string& extensionId,
                                                           const std::string& contextType) {
    return make(ExtensionRegistry::instance(), EventLoop::current(), extensionId, contextType);
}

std::shared_ptr<ExtensionContext> ExtensionContext::create(ExtensionRegistry& registry, EventLoop& loop,
                                                           const std::string& extensionId,
                                                           const std::string& contextType) {
    return make(registry, &loop, extensionId, contextType);
}

std::shared_ptr<ExtensionContext> ExtensionContext::make(ExtensionRegistry& registry, EventLoop* loop,
                                                         const std::string& extensionId,
                                                         const std::string& contextType) {
    if (!registry.installed(extensionId)) return nullptr;
    auto context = std::make_shared<ExtensionContext>(extensionId, contextType);
    auto sink = std::make_shared<Sink>(loop, Owners::current());
    // Attached before the factory runs, so a status raised while the native side is being built is
    // posted too.
    sink->attach(context.get());
    auto native = registry.open(extensionId, contextType, sink);
    if (!native) {
        sink->cut();
        return nullptr;
    }
    context->native_ = std::move(native);
    context->sink_ = std::move(sink);
    return context;
}

Value ExtensionContext::callWithList(const std::string& name, const ValueList& args) {
    if (!native_) throw ScriptError("The extension context " + extensionId_ + " is disposed");
    // Held for the call: the native side may dispose its own context while it runs.
    std::shared_ptr<NativeContext> native = native_;
    try {
        return native->call(name, args);
    } catch (const ScriptError&) {
        throw;
    } catch (const std::exception& e) {
        throw ScriptError("The extension call " + name + " failed: " + e.what());
    }
}

void ExtensionContext::dispose() {
    if (!native_) return;
    sink_->cut();
    // native_ is emptied before the native side is told, so a nested dispose() returns at the
    // check above and disposed() is already true.
    auto native = std::move(native_);
    native_.reset();
    native->dispose();
}

void ExtensionContext::deliver(const std::string& code, const std::string& level) {
    // An event posted before dispose() can still arrive after it and is dropped here.
    if (!native_) return;
    StatusEvent event(code, level);
    dispatchEvent(event);
}

}  // namespace rt
