#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/dynamic/Value.h"
#include "runtime/modules/LoaderContext.h"
#include "runtime/modules/LoaderInfo.h"
#include "runtime/modules/UncaughtErrorEvents.h"

namespace rt {

class ModuleScope;

// A display object that loads a module and shows its root object as its only child.
//
// load() reads a module file by address (a packaged file name, or a "file://" address inside
// the application's folders); loadBytes() takes the module file's bytes. On a later frame
// the archive is opened, the code bundle it names installs its classes into the load's
// domain, the root class is constructed as the module (its own owner) and placed in the
// loader; on the frame after that contentLoaderInfo() announces INIT and COMPLETE. Failures
// are announced as IO_ERROR or SECURITY_ERROR events with a clear text and leave the loader
// empty. Starting a load while another is pending or loaded unloads the old one first.
//
// unload() takes the root away and announces UNLOAD; the module's code keeps its timers and
// listeners. unloadAndStop() also stops the load: nothing the module started runs again.
class Loader : public DisplayObjectContainer {
public:
    Loader();
    ~Loader() override;

    void load(const std::string& url, const LoaderContext& context = {});
    // `url` is the address recorded for the bytes; by default the loading module's.
    void loadBytes(Bytes bytes, const LoaderContext& context = {}, const std::string& url = {});

    std::shared_ptr<DisplayObject> content() const { return content_; }
    const std::shared_ptr<LoaderInfo>& contentLoaderInfo() const { return info_; }
    // The load now running, or null.
    std::shared_ptr<ModuleScope> scope() const { return scope_.lock(); }
    UncaughtErrorEvents& uncaughtErrorEvents() { return *uncaught_; }

    // Cancels a pending load (nothing is announced).
    void close();
    void unload();
    void unloadAndStop();

private:
    friend class ModuleScope;
    std::weak_ptr<Loader> weakSelf();
    void begin(const std::string& url);
    void later(std::function<void()> step);
    void install(const Bytes& bytes, const LoaderContext& context, uint64_t generation);
    void fail(const char* type, const std::string& text);
    void completed(uint64_t generation);

    std::shared_ptr<LoaderInfo> info_ = std::make_shared<LoaderInfo>();
    std::shared_ptr<UncaughtErrorEvents> uncaught_ = std::make_shared<UncaughtErrorEvents>();
    std::shared_ptr<DisplayObject> content_;
    std::weak_ptr<ModuleScope> scope_;
    uint64_t generation_ = 0;
    bool busy_ = false;
};

}  // namespace rt
