#pragma once
#include <memory>
#include <string>
#include <utility>

#include "runtime/core/Owner.h"
#include "runtime/dynamic/Value.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/extensions/ExtensionRegistry.h"

namespace rt {

class EventLoop;

// The application's side of one native-extension context. Calls go to the native side by
// name; the native side's status events arrive as StatusEvent (code, level) on the event loop.
class ExtensionContext : public EventDispatcher {
public:
    // A context of the installed extension; none when no such extension is installed or it
    // offers no context of that type. Status events are delivered on `loop` (by default the
    // current loop; with none they are dropped).
    static std::shared_ptr<ExtensionContext> create(const std::string& extensionId, const std::string& contextType = "");
    static std::shared_ptr<ExtensionContext> create(ExtensionRegistry& registry, EventLoop& loop,
                                                    const std::string& extensionId, const std::string& contextType = "");

    ~ExtensionContext() override;

    // Calls the native side: its result, or undefined when it gives none. Throws ScriptError
    // when the call fails or the context has been disposed.
    template <class... Args>
    Value call(const std::string& name, Args&&... args) {
        return callWithList(name, ValueList{Value(std::forward<Args>(args))...});
    }
    Value callWithList(const std::string& name, const ValueList& args);

    // Ends the context: the native side is told, later calls fail and no status event follows.
    void dispose();
    bool disposed() const { return !native_; }

    const std::string& extensionId() const { return extensionId_; }
    const std::string& contextType() const { return contextType_; }

    // Made by create().
    ExtensionContext(std::string extensionId, std::string contextType);

private:
    class Sink;
    static std::shared_ptr<ExtensionContext> make(ExtensionRegistry& registry, EventLoop* loop,
                                                  const std::string& extensionId, const std::string& contextType);
    void deliver(const std::string& code, const std::string& level);

    std::string extensionId_;
    std::string contextType_;
    std::shared_ptr<NativeContext> native_;
    std::shared_ptr<Sink> sink_;
};

}  // namespace rt
